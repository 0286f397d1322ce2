#pragma once

#include "engine/ReadLines.h"

#include <QImage>
#include <QList>

namespace Ocr {

/// A list's bullets as the screen draws them. Tesseract reads a round bullet at the start of
/// a line as a letter or a mark ("e", "o", "*", "+", "«"); the first word of a line that is
/// one such character whose ink is a solid dot, about as wide as high and no taller than
/// the line's small letters, becomes "•" (a solid square: "▪"). Letters have holes and
/// strokes and fill far less of their box, so they stay. grey: the picture the lines were
/// read from, dark on light. Returns whether a line changed.
bool RestoreBullets(QList<SReadLine>& lines, const QImage& grey);

} // namespace Ocr
