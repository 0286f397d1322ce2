#include "recognition/FileInput.h"

#include "engine/PixelBudgets.h"
#include "platform/Desktop.h"
#include "res/Texts.h"

#include <poppler-qt6.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kInchesPerMeter = 0.0254;
// A picture that claims this resolution or more is a scan (or a HiDPI screen's, at 144);
// below it, a screenshot of ordinary screen pixels.
constexpr double kScanDpi = 140.0;

QString TooLarge(QSize size)
{
    return Res::LoadString(Res::IDS_FILE_TOO_LARGE)
        .arg(size.width())
        .arg(size.height())
        .arg(Platform::kMaxPicturePixels / 1'000'000);
}

bool IsTooLarge(QSize size)
{
    return size.isValid() && qint64(size.width()) * size.height() > Platform::kMaxPicturePixels;
}

/// Reads the stream to its end, up to limit bytes; false when it holds more or fails.
bool ReadAll(QFile& file, qint64 limit, QByteArray* data)
{
    data->clear();
    char chunk[1 << 16];
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (data->size() + got > limit)
            return false;
        data->append(chunk, got);
    }
}

/// Marks a picture of dpi as the reading marks a HiDPI screen's: its letters are that many
/// times larger than a screen's of the same size in points.
void WithResolution(QImage* image, double dpi)
{
    image->setDevicePixelRatio(dpi / Ocr::kScreenDpi);
}

bool LooksLikePdf(const QByteArray& data)
{
    // The header may follow some bytes of junk, as readers allow.
    return data.left(1024).contains("%PDF-");
}

} // namespace

CInputFile::CInputFile() = default;
CInputFile::~CInputFile() = default;

bool CInputFile::Open(const QString& path, QString* error)
{
    QFile file;
    if (path == QStringLiteral("-")) {
        if (!file.open(stdin, QIODevice::ReadOnly)) {
            *error = Res::LoadString(Res::IDS_FILE_UNREADABLE).arg(file.errorString());
            return false;
        }
    } else {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink()) {
            *error = Res::LoadString(Res::IDS_FILE_MISSING);
            return false;
        }
        if (info.isDir()) {
            *error = Res::LoadString(Res::IDS_FILE_FOLDER);
            return false;
        }
        // A pipe (a process substitution) is read as it comes; a device such as /dev/zero
        // or a socket would never end.
        struct stat status = {};
        const QByteArray encoded = QFile::encodeName(path);
        if (::stat(encoded.constData(), &status) != 0) {
            *error = Res::LoadString(Res::IDS_FILE_MISSING);
            return false;
        }
        if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
            *error = Res::LoadString(Res::IDS_FILE_NOT_A_FILE);
            return false;
        }
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = Res::LoadString(Res::IDS_FILE_UNREADABLE).arg(file.errorString());
            return false;
        }
    }
    QByteArray data;
    if (!ReadAll(file, kMaxFileBytes, &data)) {
        *error = file.error() != QFileDevice::NoError
                     ? Res::LoadString(Res::IDS_FILE_UNREADABLE).arg(file.errorString())
                     : Res::LoadString(Res::IDS_FILE_TOO_MANY_BYTES).arg(kMaxFileBytes >> 20);
        return false;
    }
    return OpenData(std::move(data), error);
}

bool CInputFile::OpenData(QByteArray data, QString* error)
{
    m_pPdf.reset();
    m_nPages = 0;
    m_data = Platform::WithoutOversizedChunk(data);
    if (LooksLikePdf(m_data)) {
        // Poppler's own notes on a damaged file ("Couldn't read xref table") would go
        // between the messages; the message that the file is damaged says it.
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        m_pPdf = Poppler::Document::loadFromData(m_data);
        if (!m_pPdf) {
            *error = Res::LoadString(Res::IDS_FILE_DAMAGED)
                         .arg(Res::LoadString(Res::IDS_FILE_PDF_UNREADABLE));
            return false;
        }
        if (m_pPdf->isLocked()) {
            m_pPdf.reset();
            *error = Res::LoadString(Res::IDS_FILE_ENCRYPTED);
            return false;
        }
        m_nPages = m_pPdf->numPages();
        if (m_nPages <= 0) {
            m_pPdf.reset();
            *error = Res::LoadString(Res::IDS_FILE_DAMAGED)
                         .arg(Res::LoadString(Res::IDS_FILE_PDF_UNREADABLE));
            return false;
        }
        m_pPdf->setRenderHint(Poppler::Document::Antialiasing);
        m_pPdf->setRenderHint(Poppler::Document::TextAntialiasing);
        return true;
    }

    QBuffer buffer(&m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        *error = Res::LoadString(Res::IDS_FILE_NOT_A_PICTURE);
        return false;
    }
    m_format = reader.format();
    // Every page of a TIFF; a GIF's or a WebP's later frames are an animation, not pages.
    m_nPages = m_format == "tiff" ? std::max(1, reader.imageCount()) : 1;
    return true;
}

QImage CInputFile::PdfPage(int index, QString* error)
{
    const std::unique_ptr<Poppler::Page> page(m_pPdf->page(index));
    if (!page) {
        *error = Res::LoadString(Res::IDS_FILE_DAMAGED)
                     .arg(Res::LoadString(Res::IDS_FILE_PDF_UNREADABLE));
        return {};
    }
    const QSizeF points = page->pageSizeF();
    const QSize pixels(int(points.width() / kPointsPerInch * kPdfDpi),
                       int(points.height() / kPointsPerInch * kPdfDpi));
    if (IsTooLarge(pixels)) {
        *error = TooLarge(pixels);
        return {};
    }
    QImage image = page->renderToImage(kPdfDpi, kPdfDpi);
    if (image.isNull())
        *error = Res::LoadString(Res::IDS_FILE_DAMAGED)
                     .arg(Res::LoadString(Res::IDS_FILE_PDF_UNREADABLE));
    else
        WithResolution(&image, kPdfDpi);
    return image;
}

QImage CInputFile::PicturePage(int index, QString* error)
{
    QBuffer buffer(&m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, m_format);
    if (index > 0 && !reader.jumpToImage(index)) {
        *error = Res::LoadString(Res::IDS_FILE_DAMAGED).arg(reader.errorString());
        return {};
    }
    // The size comes from the header; a picture too large to read is never decoded.
    const QSize size = reader.size();
    if (IsTooLarge(size)) {
        *error = TooLarge(size);
        return {};
    }
    // Qt's own limit (128 MB) stops at about 33 million pixels of 32 bits, below ours.
    constexpr int kLimitMb = int(Platform::kMaxPicturePixels * 4 / (1024 * 1024)) + 16;
    if (QImageReader::allocationLimit() < kLimitMb)
        QImageReader::setAllocationLimit(kLimitMb);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        *error = Res::LoadString(Res::IDS_FILE_DAMAGED).arg(reader.errorString());
        return {};
    }
    if (IsTooLarge(image.size())) {
        *error = TooLarge(image.size());
        return {};
    }
    // A scan says how fine it is; a screenshot says 72 or 96 dpi, or nothing.
    const double dpi = image.dotsPerMeterX() * kInchesPerMeter;
    image.setDevicePixelRatio(1.0);
    if (dpi >= kScanDpi)
        WithResolution(&image, dpi);
    return image;
}

QImage CInputFile::Page(int index, QString* error)
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= m_nPages) {
        *error = Res::LoadString(Res::IDS_FILE_DAMAGED).arg(QString());
        return {};
    }
    return m_pPdf ? PdfPage(index, error) : PicturePage(index, error);
}
