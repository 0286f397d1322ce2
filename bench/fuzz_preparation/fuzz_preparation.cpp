// libFuzzer entry: every input is taken twice. Its first bytes describe a small picture
// (format, size, colour table, preparation options) whose pixels are the rest of the
// input; and the whole input is a picture file as the clipboard hands it over. Both go
// through the preparation that turns a picture into what the engine reads, without the
// engine.
#include "engine/ImagePreparation.h"
#include "engine/InkMap.h"
#include "platform/Desktop.h"
#include "platform/DesktopQt.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Platform {

// The picture decoder lives beside the desktop layers; the fuzzer asks for no desktop, so
// the X11 and Wayland layers are left out.
std::unique_ptr<IDesktop> CreateX11Desktop()
{
    return nullptr;
}

std::unique_ptr<IDesktop> CreateWaylandDesktop()
{
    return nullptr;
}

} // namespace Platform

namespace {

using Ocr::CImagePreparation;

// Pictures decoded from a file are prepared only up to this many pixels: the preparation of
// large ones is measured by the benchmarks, the fuzzer wants many small ones.
constexpr qint64 kMaxPreparedPixels = 128 * 128;
constexpr qint64 kMaxDecodedPixels = 4'000'000;
constexpr int kMaxSide = 64;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

/// Reads the input front to back; past its end every byte reads as 0.
class CReader
{
public:
    CReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_offset < m_size ? m_data[m_offset++] : 0; }
    QRgb Colour()
    {
        const std::uint8_t a = Byte(), r = Byte(), g = Byte(), b = Byte();
        return qRgba(r, g, b, a);
    }
    const std::uint8_t* Rest() const { return m_data + m_offset; }
    std::size_t RestSize() const { return m_size - std::min(m_offset, m_size); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

struct SRun
{
    CImagePreparation::SOptions options;
    double sourceDpi = 0;
};

SRun ReadRun(CReader& reader)
{
    SRun run;
    const std::uint8_t flags = reader.Byte();
    run.options.bInvertDark = flags & 1;
    run.options.bLocalGround = flags & 2;
    run.options.bFitTextHeight = flags & 4;
    run.options.nPadding = (flags >> 3) % 33; // 0 to 32, the default 16 among them
    static constexpr double kScales[] = {2.0, 1.0, 1.5, 3.0};
    run.options.dScale = kScales[reader.Byte() % 4];
    // The resolution the engine gets: 96 times a device-pixel ratio from 1/8 up to 8 (a
    // HiDPI screen), or none.
    const std::uint8_t dpi = reader.Byte();
    run.sourceDpi = dpi == 0 ? 0.0 : 96.0 * dpi / 32.0;
    return run;
}

/// A picture of any format, size and colour table, its pixels the input's bytes.
QImage ReadPicture(CReader& reader)
{
    const auto format = QImage::Format(1 + reader.Byte() % (QImage::NImageFormats - 1));
    const int width = 1 + reader.Byte() % kMaxSide;
    const int height = 1 + reader.Byte() % kMaxSide;
    QImage image(width, height, format);
    Check(!image.isNull());
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono ||
        format == QImage::Format_MonoLSB) {
        // Any number of entries, fewer than the pixels use among them.
        const int limit = format == QImage::Format_Indexed8 ? 256 : 2;
        const int count = reader.Byte() % (limit + 1);
        QList<QRgb> table;
        for (int i = 0; i < count; ++i)
            table.append(reader.Colour());
        image.setColorTable(table);
    }
    const std::uint8_t* rest = reader.Rest();
    const std::size_t restSize = reader.RestSize();
    const auto rowBytes = std::size_t((qint64(width) * image.depth() + 7) / 8);
    std::size_t offset = 0;
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (std::size_t x = 0; x < rowBytes; ++x)
            row[x] = restSize ? rest[offset++ % restSize] : 0;
    }
    return image;
}

/// The size a picture file's header claims, in pixels; 0 when it tells none.
qint64 ClaimedPixels(const QByteArray& file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

/// What a prepared picture must be, whatever went in.
void CheckPrepared(const QImage& source, const SRun& run)
{
    int dpi = 0;
    const QImage prepared = CImagePreparation(run.options).Prepare(source, run.sourceDpi, &dpi);
    Check(prepared.format() == QImage::Format_Grayscale8);
    const int pad = run.options.nPadding;
    const int width = prepared.width() - 2 * pad, height = prepared.height() - 2 * pad;
    // Magnified, never shrunk, and by no more than the largest scale allows (a picture of
    // low resolution up to four times that).
    const double most = 4 * run.options.dScale;
    Check(width >= source.width() && height >= source.height());
    Check(width <= std::lround(source.width() * most) + 1 &&
          height <= std::lround(source.height() * most) + 1);
    const double base = run.sourceDpi > 0 ? run.sourceDpi : 96.0;
    Check(dpi >= std::lround(base) && dpi <= std::lround(base * most) + 1);
    // The margin is of one colour, the ground's.
    if (pad > 0) {
        const uchar ground = prepared.constScanLine(0)[0];
        for (int y = 0; y < prepared.height(); ++y) {
            const uchar* row = prepared.constScanLine(y);
            const bool inside = y >= pad && y < pad + height;
            for (int x = 0; x < prepared.width(); ++x) {
                if (!inside || x < pad || x >= pad + width)
                    Check(row[x] == ground);
            }
        }
    }
}

/// The steps of the preparation one by one.
void CheckSteps(const QImage& source, std::uint8_t threshold)
{
    const QImage opaque = Ocr::OpaqueOnWhite(source);
    Check(opaque.size() == source.size() && !opaque.hasAlphaChannel());

    const QImage map = Ocr::CInkMap().Build(source);
    if (!map.isNull()) {
        Check(map.format() == QImage::Format_Grayscale8 && map.size() == source.size());
    }
    // One flat colour is all ground: nothing to read, all white.
    const QRgb first = opaque.pixel(0, 0);
    bool flat = true;
    for (int y = 0; y < opaque.height() && flat; ++y)
        for (int x = 0; x < opaque.width() && flat; ++x)
            flat = opaque.pixel(x, y) == first;
    if (flat) {
        Check(!map.isNull());
        for (int y = 0; y < map.height(); ++y) {
            const uchar* row = map.constScanLine(y);
            Check(std::all_of(row, row + map.width(), [](uchar v) { return v == 255; }));
        }
    }

    const QImage grey = opaque.convertToFormat(QImage::Format_Grayscale8);
    int background = -1, split = -1;
    CImagePreparation::IsDarkBackground(grey, &background, &split);
    Check(background >= 0 && background <= 255 && split >= 0 && split <= 255);
    const double textHeight = CImagePreparation::MeasureTextHeight(grey, threshold);
    Check(textHeight >= 0 && textHeight <= grey.height());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // QPainter and some image formats want a GUI application; no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QGuiApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CReader reader(data, size);
    const SRun run = ReadRun(reader);
    const std::uint8_t threshold = reader.Byte();
    const QImage picture = ReadPicture(reader);
    CheckSteps(picture, threshold);
    CheckPrepared(picture, run);

    // The same bytes as a picture file from the clipboard. One whose header claims more than
    // a few megapixels but not enough to be refused only costs the decoder's time (a few
    // bytes of JPEG can claim 7000 x 7000): it is left out, the refusal is not.
    const QByteArray file =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qint64 claimed = ClaimedPixels(file);
    if (claimed > kMaxDecodedPixels && claimed <= Platform::kMaxPicturePixels)
        return 0;
    const Platform::SClipboardPicture decoded = Platform::DecodePicture(file);
    if (decoded.refused.isValid()) {
        Check(decoded.image.isNull());
        Check(qint64(decoded.refused.width()) * decoded.refused.height() >
              Platform::kMaxPicturePixels);
    }
    const QImage& image = decoded.image;
    if (!image.isNull() && qint64(image.width()) * image.height() <= kMaxPreparedPixels) {
        CheckSteps(image, threshold);
        CheckPrepared(image, run);
    }
    return 0;
}
