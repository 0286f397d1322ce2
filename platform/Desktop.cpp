#include "platform/Desktop.h"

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

SClipboardPicture DecodePicture(const QByteArray& file)
{
    const QByteArray data = WithoutOversizedChunk(file);
    SClipboardPicture picture;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the header; a picture too large to read is never decoded.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) {
        picture.refused = size;
        return picture;
    }
    // Qt's own limit (128 MB) stops at about 33 million pixels of 32 bits, below ours.
    constexpr int kLimitMb = int(kMaxPicturePixels * 4 / (1024 * 1024)) + 16;
    if (QImageReader::allocationLimit() < kLimitMb)
        QImageReader::setAllocationLimit(kLimitMb);
    reader.read(&picture.image);
    return picture;
}

SClipboardPicture CDesktopQt::ClipboardPicture()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return {};
    // The picture file as the owner offers it, so that its size can be checked first (Qt's
    // own image() would refuse large pictures without a word).
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    const QStringList formats = mime->formats();
    for (const QString& format : formats) {
        if (!readable.contains(format.toLatin1()))
            continue;
        SClipboardPicture picture = DecodePicture(mime->data(format));
        if (!picture.image.isNull() || picture.refused.isValid())
            return picture;
    }
    // A picture of our own process comes as an image, not as a file.
    SClipboardPicture picture;
    if (mime->hasImage())
        picture.image = qvariant_cast<QImage>(mime->imageData());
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
