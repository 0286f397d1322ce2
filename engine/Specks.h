#pragma once

#include "engine/TableRows.h"

#include <QList>

namespace Ocr {

/// Lines that are only a picture's streaks read as letters: on a page with lines Tesseract is
/// sure of, a line whose every word is a short one it is far from sure of ("SS" and "Se"
/// for the blurred edges of a photograph behind a caption). They are left out; a line with
/// one word of its own length or confidence stays.
bool DropPictureSpecks(QList<SReadLine>& lines);

} // namespace Ocr
