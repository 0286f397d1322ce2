#pragma once

#include <QImage>
#include <QPoint>

/// A picture whose every pixel tells its own position, so a test can see which pixels a
/// cut took: red and green hold x and y, blue their high bits.
namespace Test {

inline QImage CodedImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, (x >> 8) | ((y >> 8) << 4)));
    return image;
}

inline QPoint PixelCode(const QImage& image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return QPoint(qRed(pixel) | ((qBlue(pixel) & 15) << 8),
                  qGreen(pixel) | ((qBlue(pixel) >> 4) << 8));
}

} // namespace Test
