// Any picture as opaque 32-bit colours on white, the same pixels every time: what the ink
// map and the grey preparation start from.
#include "engine/InkMap.h"

#include <QFloat16>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Ocr {

namespace {

/// A picture of floating-point colours with every value between 0 and 1 (a NaN as 0): Qt
/// turns a NaN or an infinity into whatever the processor leaves, so the same picture would
/// not give the same pixels twice.
template <typename Float> QImage FiniteColours(const QImage& image)
{
    QImage finite = image.copy();
    const size_t values = size_t(finite.width()) * 4;
    for (int y = 0; y < finite.height(); ++y) {
        auto* row = reinterpret_cast<Float*>(finite.scanLine(y));
        for (size_t i = 0; i < values; ++i) {
            const float value = float(row[i]);
            row[i] = Float(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f));
        }
    }
    return finite;
}

} // namespace

QImage OpaqueOnWhite(const QImage& source)
{
    QImage image = source;
    switch (source.format()) {
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
        image = FiniteColours<qfloat16>(source);
        break;
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        image = FiniteColours<float>(source);
        break;
    default:
        break;
    }
    QImage flat;
    if (!image.hasAlphaChannel()) {
        flat = image.convertToFormat(QImage::Format_RGB32);
    } else {
        flat = QImage(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        // Converted first: an indexed picture's pixels may point past its colour table,
        // which the conversion reads as transparent and QPainter would read beyond the table.
        painter.drawImage(0, 0, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // The top byte of an RGB32 pixel is unused, and neither a picture handed over as RGB32
    // nor QPainter's blending of damaged premultiplied colours keeps it at 0xff; the ink map
    // compares whole pixels, so two equal colours must be equal words.
    for (int y = 0; y < flat.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x)
            row[x] |= 0xff000000u;
    }
    return flat;
}

} // namespace Ocr
