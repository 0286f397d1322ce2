#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QImage;

namespace Ocr {

/// A machine-readable code found in a picture: a QR code, a bar code.
struct SCode
{
    /// zxing's name of the symbology: "QRCode", "EAN-13", "Code128", "DataMatrix".
    QString format;
    QString text;
    /// In the picture's pixels (device pixels of a HiDPI picture).
    QRect box;
};

/// The content of every QR code, Data Matrix, Aztec, PDF417 and 1-D bar code in the
/// picture, top to bottom, then left to right; dark-on-light and light-on-dark alike, any
/// image format. Binary content, which is no text, is left out. A very large picture is read
/// at a reduced scale, so the smallest codes in it may be missed.
QList<SCode> ReadCodes(const QImage& picture) noexcept;

} // namespace Ocr
