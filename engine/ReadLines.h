#pragma once

#include <QList>
#include <QRect>
#include <QString>

/// The model every pass over a reading works on: the lines Tesseract read, with their words,
/// their boxes on the prepared picture and their confidences.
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

/// How sure Tesseract is of a line: its words' confidences weighted by their lengths; 0 for a
/// line without words.
inline double LineConfidence(const SReadLine& line)
{
    double weighted = 0, characters = 0;
    for (const SReadWord& word : line.words) {
        weighted += double(word.strText.size()) * double(word.fConfidence);
        characters += double(word.strText.size());
    }
    return characters > 0 ? weighted / characters : 0.0;
}

} // namespace Ocr
