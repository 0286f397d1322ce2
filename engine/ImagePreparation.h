#pragma once

#include "engine/PixelBudgets.h"

#include <QImage>

#include <array>

namespace Ocr {

/// Turns a screen picture into what Tesseract reads best: dark text on a light ground, small
/// letters magnified to a height it reads well (large ones left as they are), a margin of
/// ground around them.
class CImagePreparation
{
public:
    /// Each step can be switched off, so the benchmark can show what it is worth.
    struct SOptions
    {
        bool bInvertDark = true;
        /// Take each pixel's ink against its own local ground (any colour, either polarity)
        /// where the picture has flat grounds; off: one grey picture, inverted as a whole.
        bool bLocalGround = true;
        /// With local grounds: also turn frames, check boxes, grid lines and icons into
        /// ground (CFrameRemoval).
        bool bRemoveFrames = true;
        /// The largest magnification, for small text in a 96 dpi picture; a HiDPI picture
        /// gets less when its letters cannot be measured.
        double dScale = 2.0;
        /// Leave measurably large letters unmagnified; off: always dScale.
        bool bFitTextHeight = true;
        /// Margin in pixels of the prepared picture.
        int nPadding = 16;
        /// Upper bound on the prepared picture's pixels; a larger picture is scaled less.
        qint64 nMaxPixels = kMaxPreparedPixels;
        /// A reading Tesseract is unsure of is read again, as one block when it found
        /// nothing and from the plain grey picture, and the surer reading is kept.
        bool bLookAgain = true;
    };

    CImagePreparation() = default;
    explicit CImagePreparation(const SOptions& options) : m_options(options) {}

    /// sourceDpi: the picture's resolution, 96 times its device-pixel ratio; 0 means 96.
    /// Returns an 8-bit grey picture and its resolution in *dpi.
    QImage Prepare(const QImage& image, double sourceDpi, int* dpi) const;

    /// Whether most of the picture is darker than the ink: a dark theme. threshold: the
    /// grey level that splits ink from ground.
    static bool IsDarkBackground(const QImage& grey, int* background, int* threshold = nullptr);
    /// Otsu's threshold over a 256-bin histogram.
    static int OtsuThreshold(const std::array<qint64, 256>& histogram);
    /// The typical x-height in pixels of the smaller text of a dark-on-light picture, taken
    /// from the heights of its ink blobs; 0 when there are too few letters to tell.
    static double MeasureTextHeight(const QImage& grey, int threshold);
    /// The magnification for a picture of sourceDpi and size whose x-height is textHeight
    /// (0: unknown); below 1 only for a picture longer than Tesseract reads.
    double ScaleFor(double sourceDpi, QSize size, double textHeight = 0) const;

private:
    SOptions m_options;
};

} // namespace Ocr
