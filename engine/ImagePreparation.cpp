#include "engine/ImagePreparation.h"

#include "engine/Pipeline.h"

#include "engine/InkMap.h"
#include "engine/PixelBudgets.h"
#include "engine/UnionFind.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace Ocr {

namespace {

// Letters with an x-height of this many pixels (18 px text in most fonts) Tesseract reads as
// well as magnified ones, and a fifth faster. Just below it (16 px text) it already misreads
// a few letters more without magnification.
constexpr double kReadableTextHeight = 10.0;
// Blobs lower than this are dots, commas, hyphens and noise, not letters.
constexpr int kMinBlobHeight = 3;
// Fewer letters than this (a lone "OK") say too little about the x-height.
constexpr size_t kMinBlobs = 8;
// Tesseract keeps coordinates in 16 bits and refuses a picture wider or taller than 32767
// pixels; this leaves it a little room.
constexpr int kMaxSide = 32000;

struct SRun
{
    int nY, nBegin, nEnd; // nEnd is one past the last ink pixel
};

struct SBox
{
    int nTop = INT_MAX, nBottom = -1, nLeft = INT_MAX, nRight = -1;
};

QImage ToGrey(const QImage& image)
{
    return OpaqueOnWhite(image).convertToFormat(QImage::Format_Grayscale8);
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

bool CImagePreparation::IsDarkBackground(const QImage& grey, int* background, int* split)
{
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    const int threshold = OtsuThreshold(histogram);
    if (split)
        *split = threshold;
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

namespace {

// The rows of a band of a picture larger than kMeasuredWholePixels.
constexpr int kMeasureRows = 1024;
// Each band reads on this far into the next one, so that a blob beginning in it is seen
// whole unless it is taller than this (no letter is).
constexpr int kMeasureOverlap = 160;

/// Adds the heights of the letter-like blobs whose top row lies from top to keepTo - 1,
/// seen in the rows up to to - 1; a blob reaching the last of them is left out unless the
/// picture ends there.
void AddBlobHeights(const QImage& grey, int threshold, int top, int keepTo, int to,
                    std::vector<int>* heights)
{
    // From the row above, so that a blob that began there is told from one that begins here.
    const int from = std::max(0, top - 1);
    // Ink runs row by row, joined to the runs of the row above that touch them (diagonals
    // included), give the blobs' bounding boxes without a label image.
    std::vector<SRun> runs;
    // The ink runs of the rows, joined into the picture's connected blobs.
    CUnionFind sets;
    size_t previousBegin = 0, previousEnd = 0;
    for (int y = from; y < to; ++y) {
        const uchar* row = grey.constScanLine(y);
        const size_t rowBegin = runs.size();
        size_t above = previousBegin;
        for (int x = 0; x < grey.width();) {
            if (row[x] > threshold) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < grey.width() && row[x] <= threshold)
                ++x;
            const int id = sets.Add();
            runs.push_back({y, begin, x});
            while (above < previousEnd && runs[above].nEnd < begin)
                ++above;
            for (size_t k = above; k < previousEnd && runs[k].nBegin <= x; ++k)
                sets.Unite(id, int(k));
        }
        previousBegin = rowBegin;
        previousEnd = runs.size();
    }

    std::vector<SBox> boxes(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SBox& box = boxes[size_t(sets.Find(int(i)))];
        box.nTop = std::min(box.nTop, runs[i].nY);
        box.nBottom = std::max(box.nBottom, runs[i].nY);
        box.nLeft = std::min(box.nLeft, runs[i].nBegin);
        box.nRight = std::max(box.nRight, runs[i].nEnd - 1);
    }
    for (const SBox& box : boxes) {
        if (box.nBottom < 0 || box.nTop < top || box.nTop >= keepTo ||
            (box.nBottom == to - 1 && to < grey.height()))
            continue;
        const int height = box.nBottom - box.nTop + 1;
        const int width = box.nRight - box.nLeft + 1;
        // Wide blobs are letters run together, rules and frames; tall thin ones are
        // l, I, | and borders. Neither shows the x-height.
        if (height < kMinBlobHeight || width > 3 * height || height > 8 * width)
            continue;
        heights->push_back(height);
    }
}

} // namespace

double CImagePreparation::MeasureTextHeight(const QImage& grey, int threshold)
{
    std::vector<int> heights;
    const int rows =
        qint64(grey.width()) * grey.height() <= kMeasuredWholePixels ? grey.height() : kMeasureRows;
    for (int top = 0; top < grey.height(); top += rows) {
        const int keepTo = std::min(grey.height(), top + rows);
        AddBlobHeights(grey, threshold, top, keepTo,
                       std::min(grey.height(), keepTo + kMeasureOverlap), &heights);
    }
    if (heights.size() < kMinBlobs)
        return 0;
    // Most letters of a line are x-high, capitals and ascenders are higher; a low quantile
    // finds the x-height and, where sizes mix, leans to the smaller text.
    const auto quantile = heights.begin() + std::ptrdiff_t(heights.size() * 3 / 10);
    std::nth_element(heights.begin(), quantile, heights.end());
    return *quantile;
}

double CImagePreparation::ScaleFor(double sourceDpi, QSize size, double textHeight) const
{
    const double ratio = sourceDpi > 0 ? sourceDpi / kScreenDpi : 1.0;
    double scale = m_options.dScale / std::max(ratio, 0.25);
    // Measured letters tell more than the resolution: large ones need no magnification,
    // small ones get all of it even in a HiDPI picture.
    if (m_options.bFitTextHeight && textHeight > 0)
        scale = textHeight >= kReadableTextHeight ? 1.0 : m_options.dScale;
    const double pixels = double(size.width()) * double(size.height());
    if (pixels > 0 && pixels * scale * scale > double(m_options.nMaxPixels))
        scale = std::max(1.0, std::sqrt(double(m_options.nMaxPixels) / pixels));
    // A long strip (20000 x 300) is magnified only as far as Tesseract takes it, and one
    // longer than that made smaller: it would read nothing of it at all.
    // Below about 1.1 resampling only blurs; a HiDPI picture is never made smaller for it.
    scale = scale < 1.1 ? 1.0 : scale;
    const int side = std::max(size.width(), size.height());
    if (side > 0)
        scale = std::min(scale, double(kMaxSide - 2 * std::max(0, m_options.nPadding)) / side);
    return scale;
}

namespace {

// The ink map holds several values per pixel while it works: above kBandedPixels it works
// in bands of these rows (a full page at 600 dpi, an 8000 x 6000 capture).
constexpr int kBandRows = 512;
// Each band sees this much of its neighbours, more than the map's widest look around a
// pixel, so that the rows it keeps come out as from the whole picture.
constexpr int kBandOverlap = 160;

QImage BuildInkMap(const CInkMap& map, const QImage& image)
{
    if (qint64(image.width()) * image.height() <= kBandedPixels)
        return map.Build(image);
    QImage grey(image.size(), QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int from = std::max(0, top - kBandOverlap);
        const int to = std::min(image.height(), top + kBandRows + kBandOverlap);
        const QImage band = map.Build(image.copy(0, from, image.width(), to - from));
        // A band the map cannot judge (a photograph) leaves the whole picture to the plain
        // grey conversion, as an unbanded picture would.
        if (band.isNull() || band.format() != QImage::Format_Grayscale8)
            return {};
        const int rows = std::min(kBandRows, image.height() - top);
        for (int y = 0; y < rows; ++y)
            std::memcpy(grey.scanLine(top + y), band.constScanLine(top - from + y),
                        size_t(grey.width()));
    }
    return grey;
}

} // namespace

namespace {

// The ink map's square of ground and shortest rule, in screen pixels at 96 dpi.
constexpr double kInkStroke = 5, kInkRule = 32;
// From this x-height on (in the picture's pixels), letters are large enough for their
// strokes to fill the ink map's squares; the squares and rules then grow with them.
constexpr double kLargeTextHeight = 16.0;
constexpr double kStrokeOfHeight = 0.75, kRuleOfHeight = 4.0;

/// The x-height of the smaller text of the picture where even that is large; 0 otherwise.
double LargeTextHeight(const QImage& image)
{
    QImage grey = ToGrey(image);
    int background = 255, threshold = 127;
    if (CImagePreparation::IsDarkBackground(grey, &background, &threshold)) {
        grey.invertPixels();
        threshold = 254 - threshold;
    }
    const double height = CImagePreparation::MeasureTextHeight(grey, threshold);
    return height >= kLargeTextHeight ? height : 0.0;
}

} // namespace

QImage CImagePreparation::Prepare(const QImage& image, double sourceDpi, int* dpi) const
{
    QImage grey;
    if (m_options.bLocalGround && CPipeline::IsOn(EStep::LocalGround)) {
        // Stroke and rule lengths are screen pixels at 96 dpi ...
        const double ratio = std::max(sourceDpi > 0 ? sourceDpi / kScreenDpi : 1.0, 1.0);
        int stroke = int(std::lround(kInkStroke * ratio));
        int rule = int(std::lround(kInkRule * ratio));
        // ... unless even the smaller letters are large (a heading, a slide, text zoomed in):
        // their strokes would fill the squares that tell ground, and their stems pass for
        // rules, and the map would leave only their outlines.
        if (const double large = LargeTextHeight(image); large > 0) {
            stroke = std::max(stroke, int(std::lround(kStrokeOfHeight * large)));
            rule = std::max(rule, int(std::lround(kRuleOfHeight * large)));
        }
        grey = BuildInkMap(
            CInkMap(stroke, rule, m_options.bRemoveFrames && CPipeline::IsOn(EStep::Frames)),
            image);
    }
    if (grey.isNull())
        grey = ToGrey(image);
    int background = 255;
    int threshold = 127;
    const bool dark = IsDarkBackground(grey, &background, &threshold);
    const bool invert = m_options.bInvertDark && CPipeline::IsOn(EStep::InvertDark);
    if (dark && invert) {
        grey.invertPixels();
        background = 255 - background;
        threshold = 254 - threshold;
    }

    double textHeight = 0;
    if (m_options.bFitTextHeight && CPipeline::IsOn(EStep::LetterHeight) && (!dark || invert))
        textHeight = MeasureTextHeight(grey, threshold);
    const double scale = ScaleFor(sourceDpi, grey.size(), textHeight);
    if (scale != 1.0) {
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
