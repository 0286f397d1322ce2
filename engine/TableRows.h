#pragma once

#include "engine/ReadLines.h"

#include <QString>

namespace Ocr {

/// Reads the tables among the lines row by row.
///
/// Neighbouring blocks that stand side by side and whose lines pair up by height (a menu's
/// names beside its shortcuts, a table read column by column) are replaced, where the first
/// of them stood, by one line per row from top to bottom, the cells left to right parted
/// by tabs. Within a line, a gap much wider than a blank that lines up with such gaps in the
/// rows above or below (a column boundary of a table the layout left in one block) becomes
/// a tab. Columns of prose are left as they are, and so are justified lines.
/// Returns false, the lines untouched, when there is no table.
bool ArrangeTableRows(QList<SReadLine>* lines);

/// The text of the lines as Tesseract writes it: words parted by a blank (or by their
/// tabs), every line ending in "\n", a paragraph's last line in one more.
QString TextOfLines(const QList<SReadLine>& lines);

} // namespace Ocr
