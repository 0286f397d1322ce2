#pragma once

#include "engine/TableRows.h"

#include <QImage>
#include <QList>

namespace Ocr {

/// Whether the prepared picture holds a word's worth of letters that no word of the reading
/// covers: Tesseract's layout analysis can drop a short word standing far from the rest of
/// its line (a status bar's "Ready" at its left end) without a sign of it in the reading.
/// A run of ink as tall as the words read and as wide as a few letters counts; a stray
/// dot, a rule or a filled icon does not.
bool LeavesOutLetters(const QList<SReadLine>& lines, const QImage& grey);

} // namespace Ocr
