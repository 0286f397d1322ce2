#include "recognition/LineBreaks.h"

#include <QRegularExpression>

namespace {

struct SLine
{
    qsizetype start = 0; // index of the first character in the original
    QString text;        // without its line end and without trailing blanks
};

QList<SLine> SplitLines(const QString& text)
{
    QList<SLine> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const QChar c = end ? QChar() : text.at(i);
        if (!end && c != u'\n' && c != u'\r')
            continue;
        QString line = text.mid(start, i - start);
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        lines.append({start, line});
        if (!end && c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

bool IsBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

/// A line that starts an item of a list: a bullet or a number with "." or ")".
bool IsListItem(const QString& line)
{
    static const QRegularExpression item(
        QStringLiteral("^\\s*([-*\\x{2022}\\x{00B7}\\x{2023}\\x{25E6}\\x{2013}\\x{2014}]|\\d{1,3}[."
                       ")]|[a-zA-Z][.)])\\s"));
    return item.match(line).hasMatch();
}

bool IsCjk(QChar c)
{
    const QChar::Script script = c.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana || (c.unicode() >= 0x3000 && c.unicode() <= 0x303F) ||
           (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
}

/// The letters at the end of text (before position end).
QString TrailingWord(const QString& text, qsizetype end)
{
    qsizetype start = end;
    while (start > 0 && text.at(start - 1).isLetter())
        --start;
    return text.mid(start, end - start);
}

QString LeadingWord(const QString& text)
{
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isLetter())
        ++end;
    return text.left(end);
}

/// Builds the new text and the map from the original's characters.
class CBuilder
{
public:
    explicit CBuilder(qsizetype originalSize) : m_map(originalSize, -1) {}

    void Take(const QString& original, qsizetype index)
    {
        m_map[index] = m_text.size();
        m_sources.append(index);
        m_text.append(original.at(index));
    }
    void Insert(const QString& text)
    {
        m_text.append(text);
        m_sources.append(QList<qsizetype>(text.size(), -1));
    }
    /// Takes the last character back (a hyphen that turned out to split a word).
    void DropLast()
    {
        if (m_text.isEmpty())
            return;
        if (const qsizetype source = m_sources.takeLast(); source >= 0)
            m_map[source] = -1;
        m_text.chop(1);
    }
    bool EndsWithBlank() const { return !m_text.isEmpty() && m_text.back() == u' '; }
    SLineBreakRewrite Finish() { return {m_text, m_map}; }

private:
    QString m_text;
    QList<qsizetype> m_sources;
    QList<qsizetype> m_map;
};

enum class EJoin
{
    Blank,
    Nothing,
    LineBreak,
    DropHyphen,
};

EJoin JoinOf(const QString& previous, const QString& next, ELineBreaks mode,
             const WordCheck& isWord)
{
    const QString nextText = next.trimmed();
    if (mode == ELineBreaks::Paragraphs && (IsListItem(next) || previous.endsWith(u':')))
        return EJoin::LineBreak;
    // A table's or a menu's rows (cells parted by tabs) stay rows in a paragraph.
    if (mode == ELineBreaks::Paragraphs && (previous.contains(u'\t') || next.contains(u'\t')))
        return EJoin::LineBreak;
    // "Wort-" + "teil": a hyphen right after a letter, a letter going on.
    if (previous.size() >= 2 && previous.back() == u'-' &&
        previous.at(previous.size() - 2).isLetter() && !nextText.isEmpty() &&
        nextText.front().isLetter()) {
        const QString head = TrailingWord(previous, previous.size() - 1);
        const QString tail = LeadingWord(nextText);
        if (isWord && isWord(head + u'-' + tail))
            return EJoin::Nothing;
        if (isWord && isWord(head + tail))
            return EJoin::DropHyphen;
        return tail.front().isLower() ? EJoin::DropHyphen : EJoin::Nothing;
    }
    if (!previous.isEmpty() && !nextText.isEmpty() && IsCjk(previous.back()) &&
        IsCjk(nextText.front()))
        return EJoin::Nothing;
    return EJoin::Blank;
}

} // namespace

ELineBreaks LineBreaksFromSetting(const QString& value)
{
    const QString name = value.trimmed().toLower();
    if (name == u"paragraphs")
        return ELineBreaks::Paragraphs;
    if (name == u"single")
        return ELineBreaks::Single;
    return ELineBreaks::Keep;
}

QString SettingOfLineBreaks(ELineBreaks mode)
{
    switch (mode) {
    case ELineBreaks::Paragraphs:
        return QStringLiteral("paragraphs");
    case ELineBreaks::Single:
        return QStringLiteral("single");
    case ELineBreaks::Keep:
        break;
    }
    return QStringLiteral("keep");
}

SLineBreakRewrite RewriteLineBreaks(const QString& text, ELineBreaks mode, const WordCheck& isWord)
{
    if (mode == ELineBreaks::Keep) {
        SLineBreakRewrite same{text, QList<qsizetype>(text.size())};
        for (qsizetype i = 0; i < text.size(); ++i)
            same.map[i] = i;
        return same;
    }

    const bool single = mode == ELineBreaks::Single;
    CBuilder out(text.size());
    bool written = false; // some line has been written
    bool gap = false;     // blank lines since the last written line
    QString previous;
    for (const SLine& line : SplitLines(text)) {
        if (IsBlank(line.text)) {
            gap = written;
            continue;
        }
        if (written && gap) {
            out.Insert(single ? QStringLiteral(" ") : QStringLiteral("\n\n"));
        } else if (written) {
            EJoin join = JoinOf(previous, line.text, mode, isWord);
            if (join == EJoin::LineBreak && single)
                join = EJoin::Blank;
            if (join == EJoin::Blank)
                out.Insert(QStringLiteral(" "));
            else if (join == EJoin::LineBreak)
                out.Insert(QStringLiteral("\n"));
            else if (join == EJoin::DropHyphen)
                out.DropLast();
        }
        gap = false;

        // A continuation line's indent goes; a list item's or a paragraph's first line keeps
        // it, except on a single line, where every run of blanks becomes one.
        qsizetype first = 0;
        if (written || single) {
            while (first < line.text.size() && line.text.at(first).isSpace())
                ++first;
        }
        for (qsizetype i = first; i < line.text.size(); ++i) {
            const QChar c = line.text.at(i);
            if (single && c.isSpace()) {
                if (!out.EndsWithBlank())
                    out.Insert(QStringLiteral(" "));
                continue;
            }
            out.Take(text, line.start + i);
        }
        previous = line.text;
        written = true;
    }
    return out.Finish();
}
