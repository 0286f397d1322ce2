#pragma once

#include <QByteArray>
#include <QImage>

namespace Platform {

/// True for a PNG file whose header gives 16 bits a channel.
bool IsDeepPng(const QByteArray& data);

/// Decodes a PNG file of 16 bits a channel straight to 8 bits a channel (RGB32, or ARGB32
/// where it has transparency), a row at a time: Qt's own decoder holds the whole picture
/// at 64 bits a pixel first, twice the memory of the result and more than a 48-megapixel
/// picture may take. Null when the file is damaged.
QImage ReadDeepPng(const QByteArray& data);

} // namespace Platform
