#include "platform/Desktop.h"

#include "platform/DeepPng.h"
#include "platform/DesktopQt.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImageReader>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace Platform {

IDesktop& Desktop()
{
    static const std::unique_ptr<IDesktop> desktop = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == u"xcb")
            return CreateX11Desktop();
        if (platform == u"wayland")
            return CreateWaylandDesktop();
        return std::unique_ptr<IDesktop>(std::make_unique<CDesktopQt>());
    }();
    return *desktop;
}

QImage GrabWithQt(QScreen& screen, const QRect& area)
{
    if (area.isEmpty())
        return {};
    // The desktop grab takes its position relative to the screen and in logical pixels;
    // Qt scales it and adds the screen's physical origin itself.
    const QPoint origin = screen.geometry().topLeft();
    const QPixmap pixmap = screen.grabWindow(0, area.x() - origin.x(), area.y() - origin.y(),
                                             area.width(), area.height());
    if (pixmap.isNull())
        return {};
    QImage snapshot = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    snapshot.setDevicePixelRatio(screen.devicePixelRatio());
    return snapshot;
}

QRect CDesktopQt::CaptureArea(const QWidget&, const QRect& workArea) const
{
    return workArea;
}

QImage CDesktopQt::GrabScreen(QScreen& screen, const QRect& area, SGrabError*)
{
    return GrabWithQt(screen, area);
}

SForeground CDesktopQt::ForegroundWindow(const QWidget&)
{
    return {};
}

void CDesktopQt::BringToFront(QWidget& window, const QByteArray&)
{
    if (window.isMinimized())
        window.showNormal();
    QWidget* target =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
    target->raise();
    target->activateWindow();
}

void CDesktopQt::ShowCovering(QWidget& window, const QRect& area)
{
    window.setGeometry(area);
    window.show();
}

QStringList CDesktopQt::ClipboardKeeperCommand() const
{
    return {};
}

QByteArray WithoutOversizedChunk(const QByteArray& data)
{
    static const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);
    if (!data.startsWith(kSignature))
        return data;
    qsizetype offset = kSignature.size();
    // Each chunk: a 4-byte big-endian length, a 4-byte type, the data, a 4-byte check sum.
    while (offset + 8 <= data.size()) {
        const auto byte = [&](qsizetype i) { return quint32(quint8(data.at(offset + i))); };
        const quint64 length = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
        if (length + 12 > quint64(data.size() - offset))
            return data.left(offset);
        offset += qsizetype(length) + 12;
    }
    return data;
}

SClipboardPicture DecodePicture(const QByteArray& file, const QByteArray& mimeType)
{
    const QByteArray data = WithoutOversizedChunk(file);
    SClipboardPicture picture;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A TGA file has no signature to be told by; its type says what it is.
    if (!mimeType.isEmpty()) {
        const QList<QByteArray> formats = QImageReader::imageFormatsForMimeType(mimeType);
        if (!formats.isEmpty())
            reader.setFormat(formats.first());
    }
    // The size comes from the header; a picture too large to read is never decoded.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) {
        picture.refused = size;
        return picture;
    }
    // Qt's own limit (128 MB) stops at 16 million pixels of 64 bits (16 bits a channel):
    // ours allows as many pixels as kMaxPicturePixels of that depth.
    constexpr int kLimitMb = int(kMaxPicturePixels * 8 / (1024 * 1024)) + 16;
    if (QImageReader::allocationLimit() < kLimitMb)
        QImageReader::setAllocationLimit(kLimitMb);
    // A PNG cut after its last row reads whole but reports the missing end: the picture
    // counts, not the report.
    if (IsDeepPng(data))
        picture.image = ReadDeepPng(data);
    else
        reader.read(&picture.image);
    if (picture.image.isNull()) {
        picture.unreadable =
            mimeType.isEmpty() ? QStringLiteral("image") : QString::fromLatin1(mimeType);
        return picture;
    }
    // Reading needs no more than 8 bits a channel; converted in place, so that a deep
    // picture does not have a second copy beside it.
    switch (picture.image.format()) {
    case QImage::Format_Grayscale16:
        picture.image.convertTo(QImage::Format_Grayscale8);
        break;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        picture.image.convertTo(picture.image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32);
        break;
    default:
        break;
    }
    return picture;
}

SClipboardPicture PictureOfTypes(const QStringList& types,
                                 const std::function<QByteArray(const QString&)>& fetch)
{
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    SClipboardPicture failed;
    for (const QString& type : types) {
        const QByteArray name = type.trimmed().toLatin1();
        const bool picture = name.startsWith("image/");
        if (!readable.contains(name)) {
            // A picture no plugin reads is named, unless another type of it reads.
            if (picture && failed.unreadable.isEmpty() && !failed.refused.isValid())
                failed.unreadable = QString::fromLatin1(name);
            continue;
        }
        SClipboardPicture decoded = DecodePicture(fetch(QString::fromLatin1(name)), name);
        if (!decoded.image.isNull())
            return decoded;
        if (decoded.refused.isValid())
            failed = decoded;
        else if (failed.unreadable.isEmpty() && !failed.refused.isValid())
            failed.unreadable = decoded.unreadable;
    }
    return failed;
}

SClipboardPicture CDesktopQt::ClipboardPicture()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return {};
    // The picture file as the owner offers it, so that its size can be checked first (Qt's
    // own image() would refuse large pictures without a word).
    SClipboardPicture picture =
        PictureOfTypes(mime->formats(), [mime](const QString& type) { return mime->data(type); });
    // A picture of our own process comes as an image, not as a file.
    if (picture.image.isNull() && !picture.refused.isValid() && mime->hasImage()) {
        const QImage own = qvariant_cast<QImage>(mime->imageData());
        if (!own.isNull())
            return {own, {}, {}};
    }
    return picture;
}

bool CDesktopQt::SetClipboardTextAndHtml(const QString& text, const QString& html)
{
    if (html.isEmpty())
        return SetClipboardText(text);
    // One offer of both forms: a spreadsheet takes the HTML's cells, an editor the text.
    auto* mime = new QMimeData;
    mime->setText(text);
    mime->setHtml(html);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(mime, QClipboard::Clipboard);
    return clipboard->text(QClipboard::Clipboard) == text;
}

bool CDesktopQt::SetClipboardText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    return clipboard->text(QClipboard::Clipboard) == text;
}

} // namespace Platform
