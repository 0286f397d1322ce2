/*
 * Moves the doubtful ranges in two steps, first through the line-break rewrite's map, then by the
 * length of the codes' prefix.
 */
#include "recognition/ShapedText.h"

SShapedText ShapeText(const QString& text, const QList<Ocr::SRange>& doubtful,
                      const QStringList& codes, ELineBreaks mode, const WordCheck& wordCheck)
{
    const SLineBreakRewrite rewrite = RewriteLineBreaks(text, mode, wordCheck);
    SShapedText shaped{rewrite.text, MapRanges(doubtful, rewrite.map)};
    if (codes.isEmpty())
        return shaped;
    const QString prefix =
        codes.join(u'\n') + (shaped.text.isEmpty() ? QString() : QStringLiteral("\n"));
    shaped.text.prepend(prefix);
    // Codes "AB" and "C" before text make a prefix of 5, so range 0 to 3 becomes 5 to 8.
    for (Ocr::SRange& range : shaped.doubtful) {
        range.nStart += prefix.size();
        range.nEnd += prefix.size();
    }
    return shaped;
}
