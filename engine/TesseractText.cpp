#include "engine/TesseractApi.h"

namespace Ocr {

QString CTesseractApi::TidyText(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        line.truncate(end);
    }
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    while (!lines.isEmpty() && lines.constFirst().isEmpty())
        lines.removeFirst();
    return lines.join(u'\n');
}

QList<SWord> CTesseractApi::PlaceWords(const QString& text,
                                       const QList<std::pair<QString, float>>& words)
{
    QList<std::pair<QString, SWord>> boxed;
    for (const auto& [read, confidence] : words)
        boxed.append({read, SWord{{}, confidence, {}, 0, 0}});
    return PlaceWords(text, boxed);
}

QList<SWord> CTesseractApi::PlaceWords(const QString& text,
                                       const QList<std::pair<QString, SWord>>& words)
{
    // Between a blank and anything, or at either end of the text.
    const auto isBoundary = [&text](qsizetype at) {
        return at <= 0 || at >= text.size() || text.at(at).isSpace() || text.at(at - 1).isSpace();
    };
    QList<SWord> placed;
    qsizetype from = 0;
    for (const auto& [read, found] : words) {
        const QString word = read.trimmed();
        if (word.isEmpty())
            continue;
        // A hit inside a longer word ("a" in "banana") is not this word, so later hits are
        // tried; a word the text lacks leaves the search where it was and costs only itself.
        for (qsizetype at = text.indexOf(word, from); at >= 0; at = text.indexOf(word, at + 1)) {
            const qsizetype end = at + word.size();
            if (isBoundary(at) && isBoundary(end)) {
                placed.append(found);
                placed.last().range = {at, end};
                from = end;
                break;
            }
        }
    }
    return placed;
}

} // namespace Ocr
