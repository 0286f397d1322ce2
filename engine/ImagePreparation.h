#pragma once

#include <QImage>

#include <array>

namespace Ocr {

/// Turns a screen picture into what Tesseract reads best: dark text on a light ground, the
/// letters about twice their screen size, a margin of ground around them.
class CImagePreparation
{
public:
    /// Each step can be switched off, so the benchmark can show what it is worth.
    struct SOptions
    {
        bool bInvertDark = true;
        /// The magnification for a 96 dpi picture; a HiDPI picture gets less.
        double dScale = 2.0;
        /// Margin in pixels of the prepared picture.
        int nPadding = 16;
        /// Upper bound on the prepared picture's pixels; a larger picture is scaled less.
        qint64 nMaxPixels = 24'000'000;
    };

    CImagePreparation() = default;
    explicit CImagePreparation(const SOptions& options) : m_options(options) {}

    /// sourceDpi: the picture's resolution, 96 times its device-pixel ratio; 0 means 96.
    /// Returns an 8-bit grey picture and its resolution in *dpi.
    QImage Prepare(const QImage& image, double sourceDpi, int* dpi) const;

    /// Whether most of the picture is darker than the ink: a dark theme.
    static bool IsDarkBackground(const QImage& grey, int* background);
    /// Otsu's threshold over a 256-bin histogram.
    static int OtsuThreshold(const std::array<qint64, 256>& histogram);
    /// The magnification for a picture of sourceDpi and size, never below 1.
    double ScaleFor(double sourceDpi, QSize size) const;

private:
    SOptions m_options;
};

} // namespace Ocr
