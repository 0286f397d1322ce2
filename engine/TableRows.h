#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace Ocr {

/// One word as Tesseract read it.
struct SReadWord
{
    QString strText;
    QRect box;
    /// How sure Tesseract is of the word, 0 to 100.
    float fConfidence = 0;
    /// Tabs in place of the blank before the word: it starts a cell of a table row (at the
    /// start of a line: the row's first cells are empty).
    int nTabsBefore = 0;
    /// The boxes of its characters, one for each, where a later pass needs them (a number
    /// run into its unit); else empty.
    QList<QRect> symbols;
};

/// One text line, in Tesseract's reading order.
struct SReadLine
{
    QRect box;
    /// Lines of one layout block share the number and follow each other.
    int nBlock = 0;
    /// A blank line follows: the line ends a paragraph.
    bool bEndsParagraph = false;
    QList<SReadWord> words;
};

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
