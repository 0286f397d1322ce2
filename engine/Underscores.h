#pragma once

#include "engine/TableRows.h"

#include <QImage>
#include <QList>

namespace Ocr {

/// Joins two words of a line that Tesseract read apart where the gap between them holds an
/// underscore: a short stroke along the bottom of the line, in the gap and not under the
/// words (which an underline would be), with nothing above it ("created_at", not "created
/// at"; "click here" underlined stays two words). grey is the picture the lines were read
/// from, dark on light. Returns whether a word was joined.
bool JoinUnderscoredWords(QList<SReadLine>& lines, const QImage& grey);

} // namespace Ocr
