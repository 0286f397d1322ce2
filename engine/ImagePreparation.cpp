#include "engine/ImagePreparation.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <cstring>

namespace Ocr {

namespace {

constexpr double kScreenDpi = 96.0;

QImage ToGrey(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    // Transparent pixels would turn black; a screenshot's see-through parts show a light ground.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

int CImagePreparation::OtsuThreshold(const std::array<qint64, 256>& histogram)
{
    qint64 total = 0;
    double sum = 0;
    for (int i = 0; i < 256; ++i) {
        total += histogram[i];
        sum += double(i) * double(histogram[i]);
    }
    qint64 weightLow = 0;
    double sumLow = 0;
    double bestVariance = -1;
    int threshold = 127;
    for (int i = 0; i < 256; ++i) {
        weightLow += histogram[i];
        if (weightLow == 0)
            continue;
        const qint64 weightHigh = total - weightLow;
        if (weightHigh == 0)
            break;
        sumLow += double(i) * double(histogram[i]);
        const double meanLow = sumLow / double(weightLow);
        const double meanHigh = (sum - sumLow) / double(weightHigh);
        const double variance =
            double(weightLow) * double(weightHigh) * (meanLow - meanHigh) * (meanLow - meanHigh);
        if (variance > bestVariance) {
            bestVariance = variance;
            threshold = i;
        }
    }
    return threshold;
}

bool CImagePreparation::IsDarkBackground(const QImage& grey, int* background)
{
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    const int threshold = OtsuThreshold(histogram);
    qint64 countLow = 0, countHigh = 0;
    double sumLow = 0, sumHigh = 0;
    for (int i = 0; i < 256; ++i) {
        if (i <= threshold) {
            countLow += histogram[i];
            sumLow += double(i) * double(histogram[i]);
        } else {
            countHigh += histogram[i];
            sumHigh += double(i) * double(histogram[i]);
        }
    }
    // Text covers less of a picture than its ground, so the larger side of the split is
    // the ground.
    const bool dark = countLow > countHigh;
    if (background) {
        const qint64 count = dark ? countLow : countHigh;
        const double sumGround = dark ? sumLow : sumHigh;
        *background = count ? int(std::lround(sumGround / double(count))) : 255;
    }
    return dark;
}

double CImagePreparation::ScaleFor(double sourceDpi, QSize size) const
{
    const double ratio = sourceDpi > 0 ? sourceDpi / kScreenDpi : 1.0;
    double scale = m_options.dScale / std::max(ratio, 0.25);
    const double pixels = double(size.width()) * double(size.height());
    if (pixels > 0 && pixels * scale * scale > double(m_options.nMaxPixels))
        scale = std::sqrt(double(m_options.nMaxPixels) / pixels);
    // Below about 1.1 resampling only blurs.
    return scale < 1.1 ? 1.0 : scale;
}

QImage CImagePreparation::Prepare(const QImage& image, double sourceDpi, int* dpi) const
{
    QImage grey = ToGrey(image);
    int background = 255;
    if (IsDarkBackground(grey, &background) && m_options.bInvertDark) {
        grey.invertPixels();
        background = 255 - background;
    }

    const double scale = ScaleFor(sourceDpi, grey.size());
    if (scale > 1.0) {
        const QSize size(int(std::lround(grey.width() * scale)),
                         int(std::lround(grey.height() * scale)));
        grey = grey.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (grey.format() != QImage::Format_Grayscale8)
            grey = grey.convertToFormat(QImage::Format_Grayscale8);
    }

    if (m_options.nPadding > 0) {
        const int pad = m_options.nPadding;
        QImage padded(grey.width() + 2 * pad, grey.height() + 2 * pad, QImage::Format_Grayscale8);
        for (int y = 0; y < padded.height(); ++y)
            std::memset(padded.scanLine(y), background, size_t(padded.width()));
        for (int y = 0; y < grey.height(); ++y)
            std::memcpy(padded.scanLine(y + pad) + pad, grey.constScanLine(y),
                        size_t(grey.width()));
        grey = padded;
    }

    if (dpi) {
        const double base = sourceDpi > 0 ? sourceDpi : kScreenDpi;
        *dpi = int(std::lround(base * scale));
    }
    return grey;
}

} // namespace Ocr
