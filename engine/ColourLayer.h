#pragma once

#include <QImage>

namespace Ocr {

/// The pixels near the picture's lightest level (bright = true) or its darkest, and near the
/// colour most of them have (a white caption over an orange flower: white, not orange), as
/// black on white, without pieces that have no neighbour on a line: the letters of a caption
/// outlined or shadowed on a photograph. rgb: an opaque RGB32 picture. Null when those
/// pixels are too few or too many to be letters, or not light (dark) at all.
QImage ExtremeColourLayer(const QImage& rgb, bool bright);

} // namespace Ocr
