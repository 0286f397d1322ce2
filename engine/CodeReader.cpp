#include "engine/CodeReader.h"

#include "engine/PixelBudgets.h"

// Result::text() returns UTF-8 only with this; without it zxing 1.4 returns std::wstring.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace Ocr {
namespace {

// zxing refuses pictures with a longer side.
constexpr int kMaxSide = 0xffff;

// The reduction that brings the picture within the limits above: 1 for most pictures.
int ReductionOf(const QImage& picture)
{
    const qint64 pixels = qint64(picture.width()) * picture.height();
    int factor = std::max(1, int(std::ceil(std::sqrt(double(pixels) / double(kMaxCodePixels)))));
    while (picture.width() / factor > kMaxSide || picture.height() / factor > kMaxSide)
        ++factor;
    return factor;
}

inline uint Luminance(QRgb pixel)
{
    return (306 * uint(qRed(pixel)) + 601 * uint(qGreen(pixel)) + 117 * uint(qBlue(pixel)) + 512) >>
           10;
}

// Transparent parts count as paper: the luminance of the pixel laid over white.
inline uint LuminanceOnWhite(QRgb pixel, bool bPremultiplied)
{
    const uint alpha = uint(qAlpha(pixel));
    const uint luminance =
        bPremultiplied ? Luminance(pixel) : (Luminance(pixel) * alpha + 127) / 255;
    return luminance + 255 - alpha;
}

template <typename Pixel, typename ToGrey>
void AddRow(const uchar* line, std::vector<uint>* columns, ToGrey toGrey)
{
    const auto* pixels = reinterpret_cast<const Pixel*>(line);
    for (size_t i = 0; i < columns->size(); ++i)
        (*columns)[i] += toGrey(pixels[i]);
}

// 8-bit grey, each factor x factor block averaged. Done by hand because Qt's conversion of a
// large picture to grey and its smooth scaling of a grey one each cost more than the decoding.
QImage GreyOf(const QImage& picture, int factor)
{
    QImage source = picture;
    switch (source.format()) {
    case QImage::Format_Grayscale8:
        if (factor == 1)
            return source;
        break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const int width = source.width() / factor;
    const int height = source.height() / factor;
    QImage grey(width, height, QImage::Format_Grayscale8);
    if (source.isNull() || grey.isNull())
        return {};
    // Sums over the rows of one block, for each column of the picture.
    std::vector<uint> columns(size_t(width) * size_t(factor));
    const uint area = uint(factor * factor);
    for (int y = 0; y < height; ++y) {
        std::fill(columns.begin(), columns.end(), 0u);
        for (int row = y * factor; row < (y + 1) * factor; ++row) {
            const uchar* line = source.constScanLine(row);
            switch (source.format()) {
            case QImage::Format_Grayscale8:
                AddRow<uchar>(line, &columns, [](uchar value) { return uint(value); });
                break;
            case QImage::Format_RGB32:
                AddRow<QRgb>(line, &columns, [](QRgb pixel) { return Luminance(pixel); });
                break;
            case QImage::Format_ARGB32:
                AddRow<QRgb>(line, &columns,
                             [](QRgb pixel) { return LuminanceOnWhite(pixel, false); });
                break;
            default:
                AddRow<QRgb>(line, &columns,
                             [](QRgb pixel) { return LuminanceOnWhite(pixel, true); });
            }
        }
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const auto block = columns.cbegin() + qsizetype(x) * factor;
            out[x] = uchar((std::accumulate(block, block + factor, 0u) + area / 2) / area);
        }
    }
    return grey;
}

// A dark theme: more than half of the picture darker than middle grey.
bool IsMostlyDark(const QImage& grey)
{
    qint64 dark = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        dark += std::count_if(line, line + grey.width(), [](uchar value) { return value < 128; });
    }
    return dark * 2 > qint64(grey.width()) * grey.height();
}

// Codabar is left out: it has no check digit, and zxing 1.4 reads one partly covered as other
// digits. It is rare on screens; a wrong number on the clipboard is worse than none.
constexpr ZXing::BarcodeFormats kLinearFormats =
    ZXing::BarcodeFormat::Code39 | ZXing::BarcodeFormat::Code93 | ZXing::BarcodeFormat::Code128 |
    ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::UPCA |
    ZXing::BarcodeFormat::UPCE | ZXing::BarcodeFormat::ITF | ZXing::BarcodeFormat::DataBar |
    ZXing::BarcodeFormat::DataBarExpanded;
constexpr ZXing::BarcodeFormats kAllFormats = kLinearFormats | ZXing::BarcodeFormat::MatrixCodes;

ZXing::ImageView ViewOf(const QImage& grey)
{
    return {grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
            int(grey.bytesPerLine())};
}

ZXing::Results Decode(const ZXing::ImageView& view, ZXing::BarcodeFormats formats)
{
    // Bar codes on a screen can be small and anywhere in the selection: trying harder scans
    // every row instead of a few around the middle. ITF has no check of its own; the form in
    // use, ITF-14, ends in a GS1 check digit.
    const auto hints = ZXing::DecodeHints()
                           .setFormats(formats)
                           .setTryHarder(true)
                           .setTryRotate(true)
                           .setTryDownscale(true)
                           .setValidateITFCheckSum(true);
    return ZXing::ReadBarcodes(view, hints);
}

// zxing 1.4 finds a Data Matrix only where the picture's middle row or column crosses it, and
// an Aztec code only when the middle of the picture lies in it. A code beside text is rarely
// there, so we look for their finder patterns ourselves and give zxing windows centred on
// what we find. Outside the picture counts as light, as a quiet zone.
bool IsDark(const QImage& grey, int x, int y)
{
    return x >= 0 && y >= 0 && x < grey.width() && y < grey.height() &&
           grey.constScanLine(y)[x] < 128;
}

int DarkLength(const QImage& grey, int x, int y, int dx, int dy)
{
    int length = 0;
    while (IsDark(grey, x + length * dx, y + length * dy))
        ++length;
    return length;
}

int Transitions(const QImage& grey, QPoint from, QPoint step, int count)
{
    int transitions = 0;
    for (int i = 1; i < count; ++i) {
        const QPoint at = from + i * step;
        transitions +=
            IsDark(grey, at.x(), at.y()) != IsDark(grey, at.x() - step.x(), at.y() - step.y());
    }
    return transitions;
}

struct SRun
{
    int nBegin, nEnd; // nEnd is one past the last dark pixel
};

struct SWindow
{
    QRect rect;
    // zxing's Data Matrix detector misses modules of one pixel; such a window is read
    // magnified as well.
    bool bSmallModules = false;
};

// Aztec's bull's eye: across its middle nine runs of one module each, dark, light, ..., dark,
// in both directions; the outer dark ones may run on into the modules around. runs holds five
// dark runs of row y, the middle one the centre module.
bool FindBullseye(const QImage& grey, int y, const SRun* runs, SWindow* window)
{
    const double module = (runs[4].nBegin - runs[0].nEnd) / 7.0;
    if (module < 1)
        return false;
    const auto fits = [module](int length) { return length > module / 2 && length < module * 1.5; };
    for (int i = 0; i < 4; ++i) {
        if (!fits(runs[i + 1].nBegin - runs[i].nEnd) ||
            (i > 0 && !fits(runs[i].nEnd - runs[i].nBegin)))
            return false;
    }
    if (runs[0].nEnd - runs[0].nBegin < module / 2 || runs[4].nEnd - runs[4].nBegin < module / 2)
        return false;
    const int x = (runs[2].nBegin + runs[2].nEnd) / 2;
    const int up = DarkLength(grey, x, y, 0, -1);
    const int down = DarkLength(grey, x, y, 0, 1);
    if (!fits(up + down - 1))
        return false;
    const int centreY = y + (down - up) / 2;
    for (int k = -4; k <= 4; ++k) {
        if (IsDark(grey, x, centreY + qRound(k * module)) != (k % 2 == 0))
            return false;
    }
    // The largest Aztec code is 151 modules wide. zxing starts at the window's middle, so the
    // window stays centred where the picture's edges cut it.
    const int half = qRound(module * 80);
    const int halfWidth = std::min({half, x, grey.width() - 1 - x});
    const int halfHeight = std::min({half, centreY, grey.height() - 1 - centreY});
    window->rect =
        QRect(x - halfWidth, centreY - halfHeight, 2 * halfWidth + 1, 2 * halfHeight + 1);
    window->bSmallModules = module < 2;
    return true;
}

// Data Matrix's finder: a solid L on the left and at the bottom, modules alternating along the
// top and on the right. run is a dark run of row y with light below it, the L's foot.
bool FindDataMatrix(const QImage& grey, int y, const SRun& run, SWindow* window)
{
    const int width = run.nEnd - run.nBegin;
    if (width < 10 || IsDark(grey, run.nBegin + width / 2, y + 1))
        return false;
    const int height = DarkLength(grey, run.nBegin, y, 0, -1);
    // Square, or up to four times as wide as high; some room for error the other way.
    if (height < 8 || height * 4 < width || height > width * 2 ||
        IsDark(grey, run.nBegin - 1, y - height / 2))
        return false;
    const int top = y - height + 1;
    const int alongTop = Transitions(grey, QPoint(run.nBegin, top), QPoint(1, 0), width);
    if (alongTop < 4 || Transitions(grey, QPoint(run.nEnd - 1, top), QPoint(0, 1), height) < 4)
        return false;
    const int margin = std::max(width, height) / 4 + 2;
    window->rect = QRect(run.nBegin, top, width, height).adjusted(-margin, -margin, margin, margin);
    // The top row alternates module by module.
    window->bSmallModules = width < 2 * (alongTop + 1);
    return true;
}

// Windows around the Data Matrix and Aztec finders in a picture: a few dozen at most, together
// hardly larger than the picture, so a picture full of look-alikes costs only a second pass.
QList<SWindow> MatrixWindows(const QImage& grey)
{
    constexpr qsizetype kMaxWindows = 32;
    const qint64 maxArea = qint64(grey.width()) * grey.height();
    qint64 area = 0;
    QList<SWindow> windows;
    const auto add = [&](SWindow window) {
        window.rect = window.rect.intersected(grey.rect());
        const qint64 windowArea = qint64(window.rect.width()) * window.rect.height();
        const bool bKnown =
            std::any_of(windows.cbegin(), windows.cend(), [&](const SWindow& other) {
                return other.rect.contains(window.rect.center());
            });
        if (!bKnown && (windows.isEmpty() || area + windowArea <= maxArea)) {
            windows.append(window);
            area += windowArea;
        }
    };
    std::vector<SRun> runs;
    for (int y = 0; y < grey.height() && windows.size() < kMaxWindows; ++y) {
        runs.clear();
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width();) {
            if (line[x] >= 128) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < grey.width() && line[x] < 128)
                ++x;
            runs.push_back({begin, x});
        }
        SWindow window;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (FindDataMatrix(grey, y, runs[i], &window))
                add(window);
            if (i + 5 <= runs.size() && FindBullseye(grey, y, &runs[i], &window))
                add(window);
        }
    }
    return windows;
}

// Lines end in '\n' as everywhere else in the program. Other control characters would land
// on the clipboard as they are; a GS1 code separates its fields with one, which becomes a blank
// so the fields stay apart.
QString CleanText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 == text.size() || text.at(i + 1) != u'\n')
                clean += u'\n';
        } else if (c == u'\n' || c == u'\t' || c.category() != QChar::Other_Control) {
            clean += c;
        } else {
            clean += u' ';
        }
    }
    return clean.trimmed();
}

// Where a decoded view lies in the picture: from offset on in the grey picture, magnified;
// the grey picture is the picture reduced.
struct SPlacement
{
    QRect bounds; // the picture's
    int nReduction = 1;
    QPoint offset;
    int nMagnification = 1;
};

QRect BoxOf(const ZXing::Position& position, const SPlacement& placement)
{
    int left = position[0].x, right = left, top = position[0].y, bottom = top;
    for (const ZXing::PointI& point : position) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    const QRectF inView(QPointF(left, top), QPointF(right + 1, bottom + 1));
    const QRectF inGrey(inView.topLeft() / placement.nMagnification + placement.offset,
                        inView.size() / placement.nMagnification);
    return QRectF(inGrey.topLeft() * placement.nReduction, inGrey.size() * placement.nReduction)
        .toAlignedRect()
        .intersected(placement.bounds);
}

// Adds what a pass found, leaving out what was found already: by an earlier pass, or in
// another stretch of rows of a bar code that something covers in part.
void Collect(const ZXing::Results& results, const SPlacement& placement, QList<SCode>* codes)
{
    for (const ZXing::Result& result : results) {
        if (!result.isValid() || result.contentType() == ZXing::ContentType::Binary)
            continue;
        // What is left of a partly covered ITF-14 reads as a shorter ITF code, now and then
        // with a fitting check digit.
        if (result.format() == ZXing::BarcodeFormat::ITF && result.text().size() != 14)
            continue;
        SCode code{QString::fromUtf8(ZXing::ToString(result.format())),
                   CleanText(QString::fromStdString(result.text())),
                   BoxOf(result.position(), placement)};
        if (code.text.isEmpty())
            continue;
        const int near = std::max(code.box.width(), code.box.height()) / 4;
        const QRect around = code.box.adjusted(-near, -near, near, near);
        const bool bKnown = std::any_of(codes->cbegin(), codes->cend(), [&](const SCode& other) {
            return other.format == code.format && other.text == code.text &&
                   other.box.intersects(around);
        });
        if (!bKnown)
            codes->append(code);
    }
}

// Codes side by side make one row when the middle of one lies within the height of the
// first, so a few pixels of misalignment do not put the right one first.
void SortInReadingOrder(QList<SCode>* codes)
{
    std::stable_sort(codes->begin(), codes->end(),
                     [](const SCode& a, const SCode& b) { return a.box.top() < b.box.top(); });
    for (qsizetype begin = 0; begin < codes->size();) {
        const QRect first = codes->at(begin).box;
        qsizetype end = begin + 1;
        while (end < codes->size() && codes->at(end).box.center().y() <= first.bottom())
            ++end;
        std::stable_sort(
            codes->begin() + begin, codes->begin() + end,
            [](const SCode& a, const SCode& b) { return a.box.left() < b.box.left(); });
        begin = end;
    }
}

// One pass over a grey picture: all of it, then the windows around the finders zxing misses.
void ReadPass(const QImage& grey, ZXing::BarcodeFormats formats, const SPlacement& placement,
              QList<SCode>* codes)
{
    const ZXing::ImageView view = ViewOf(grey);
    Collect(Decode(view, formats), placement, codes);
    const ZXing::BarcodeFormats matrix =
        ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::Aztec;
    for (const SWindow& window : MatrixWindows(grey)) {
        const QRect& rect = window.rect;
        SPlacement inWindow = placement;
        inWindow.offset = rect.topLeft();
        ZXing::Results results =
            Decode(view.cropped(rect.x(), rect.y(), rect.width(), rect.height()), matrix);
        if (results.empty() && window.bSmallModules) {
            const QImage magnified = grey.copy(rect).scaled(rect.size() * 2, Qt::IgnoreAspectRatio,
                                                            Qt::FastTransformation);
            inWindow.nMagnification = 2;
            results = Decode(ViewOf(magnified), matrix);
        }
        Collect(results, inWindow, codes);
    }
}

QList<SCode> Read(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const int factor = ReductionOf(picture);
    QImage grey = GreyOf(picture, factor);
    if (grey.isNull())
        return {};
    SPlacement placement;
    placement.bounds = QRect(QPoint(0, 0), picture.size());
    placement.nReduction = factor;
    QList<SCode> codes;
    ReadPass(grey, kAllFormats, placement, &codes);
    // zxing 1.4 reads dark modules on light ground only. Screens show QR codes light on dark
    // in dark themes; bar codes almost always keep their white ground, and scanning the rows
    // for them costs three times what the matrix codes cost, so a light picture is searched
    // inverted for matrix codes only.
    const bool bDark = IsMostlyDark(grey);
    grey.invertPixels();
    ReadPass(grey, bDark ? kAllFormats : ZXing::BarcodeFormat::MatrixCodes, placement, &codes);
    SortInReadingOrder(&codes);
    return codes;
}

} // namespace

QList<SCode> ReadCodes(const QImage& picture) noexcept
{
    try {
        return Read(picture);
    } catch (...) {
        // zxing throws on input it cannot take, and memory may run out on a huge picture;
        // neither is a reason to lose the text read beside the codes.
        return {};
    }
}

} // namespace Ocr
