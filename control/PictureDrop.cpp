#include "control/PictureDrop.h"

#include "platform/Desktop.h"
#include "recognition/FileInput.h"
#include "res/Texts.h"

#include <QDir>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace {

/// The picture formats the drag carries data in that this program can decode.
QStringList PictureFormats(const QMimeData& mime)
{
    QStringList formats;
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& format : mime.formats()) {
        if (readable.contains(format.toLatin1()))
            formats.append(format);
    }
    return formats;
}

QString FirstLocalFile(const QMimeData& mime)
{
    for (const QUrl& url : mime.urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

} // namespace

bool HoldsPicture(const QMimeData& mime)
{
    return mime.hasImage() || !PictureFormats(mime).isEmpty() || !FirstLocalFile(mime).isEmpty();
}

SDroppedPicture DroppedPicture(const QMimeData& mime)
{
    SDroppedPicture dropped;
    // A browser sends the picture's own bytes; its address is not fetched.
    for (const QString& format : PictureFormats(mime)) {
        Platform::SClipboardPicture picture = Platform::DecodePicture(mime.data(format));
        if (!picture.image.isNull() || picture.refused.isValid()) {
            dropped.image = std::move(picture.image);
            dropped.refused = picture.refused;
            return dropped;
        }
    }
    const QString path = FirstLocalFile(mime);
    if (path.isEmpty()) {
        // A picture of a program that hands out images, not files.
        if (mime.hasImage())
            dropped.image = qvariant_cast<QImage>(mime.imageData());
        return dropped;
    }
    CInputFile file;
    QString reason;
    if (file.Open(path, &reason))
        dropped.image = file.Page(0, &reason);
    if (dropped.image.isNull())
        dropped.error = Res::LoadString(Res::IDS_DROPPED_UNREADABLE)
                            .arg(QDir::toNativeSeparators(path), reason);
    return dropped;
}
