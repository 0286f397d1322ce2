#pragma once

#include "engine/TableRows.h"

#include <QList>
#include <QString>

#include <functional>

namespace Ocr {

/// Lines that are only a picture's streaks read as letters: on a page with lines Tesseract is
/// sure of, a line whose every word is a short one it is far from sure of ("SS" and "Se"
/// for the blurred edges of a photograph behind a caption). They are left out; a line with
/// one word of its own length or confidence stays, and so does one with a word the
/// dictionary knows (known, when given): a table's "May" can read far from sure.
bool DropPictureSpecks(QList<SReadLine>& lines,
                       const std::function<bool(const QString&)>& known = {});

/// The dots of a capital umlaut ("Ä", "Ö", "Ü") under the empty end of a short line, read as
/// a mark of its own at the end of that line ("Straße _"): a last word of such marks only
/// ("_", "..", "¨"), in the lower half of its line, small, right over the first letter of a
/// word of the next line of its block. It is left out.
bool DropUmlautDots(QList<SReadLine>& lines);

} // namespace Ocr
