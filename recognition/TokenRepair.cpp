#include "recognition/TokenRepair.h"

#include "recognition/TokenRepairParts.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

// What is repaired, and why the neighbours decide it. Everything else stays as read.
//
// Blanks, only a single blank between two parts of one line:
//  B1 "https: //host", "https:/ /host", "https ://host": a known scheme and its slashes
//     never stand apart; joined when the slashes add up to two (three after "file").
//  B2 "https:// example.org": a bare "scheme://" can only go on with its host; the next
//     part must look like one (a dot or a port), so "https:// is" stays.
//  B3 "www. example.org", "www .example.org": "www" opens a host name.
//  B4 "j.doe@ example.com", "j.doe @example.com", "j.doe @ example.com": an "@" between a
//     user name and a whole domain (ending in a dot and letters) is one address.
//  B5 "https://mail. example.org", "example .org/path": a blank at a dot of a host joins
//     when the left part already is an address (scheme, www or @) or when the right part is
//     a known top-level domain that goes on with a path or port; "end. The" stays.
//  B6 "/usr/ local/bin": after a path or URL ending in "/", a part that goes on as a path
//     (a "/" of its own) continues it; "/etc/ /tmp/" stays two paths, "/ and/or" prose.
//
// Address dots:
//  A1 "example,org" -> "example.org" in the host of a URL, after "www" and after the "@"
//     of an e-mail address, when the result is a well-formed domain; nowhere else.
//  A2 "supportGexample.net", "j.doe©example.org" -> "...@...": small monospace text
//     reads the "@" of an e-mail address as "©", "®" or "G". Only between a user name and
//     a domain ending in a known top-level domain, and a "G" only as the one capital of a
//     lowercase token with three or more characters before it: "iGoogle.com" and
//     "GitHub.com" stay.
//
// Digits, letters read for digits:
//  D1 "0x1F4O" -> "0x1F40": after a hex prefix O and o are 0, I and l are 1, S is 5;
//     "Ox" is "0x" when the rest holds a real digit ("Oxford" has none).
//  D2 "3f9a2bO1" -> "3f9a2b01": in a hex string of seven or more with real digits, an O
//     or I among lowercase hex letters, or an o or l among capitals, cannot be a letter.
//  D3 "2O24", "1O.5", "v2.l.3", "1O:3O", "3O%": a part of digits, lookalikes and . , : / -
//     (with an optional "v" before and a unit after) is a number when it has more real
//     digits than lookalikes, or opens with a real digit and has no lookalike but O, I, l,
//     or holds nothing but 0, 1, O, I, l. Then O is 0 and I, l are 1; S, B and o become
//     5, 8, 0 only between two digits, since "S3", "B2B" and "B12" are names. A lookalike
//     that opens a part before a separator ("I-95") and a group with S, B or o but no digit
//     ("ISO-8859-1") mark a name, which stays.
//
//  D4 "/dev/sdal", "/dev/nvme0n1pl" -> "/dev/sda1", "/dev/nvme0n1p1": a disk's partition
//     number after its name under /dev is digits; "l", "I", "|", "O" and "o" there are
//     the digits they look like. "/dev/sda" and "/dev/null" stay.
//
// Letters, digits read for letters, in Latin words:
//  L1 "fi1e", "c0de": a single 0 or 1 between two lowercase letters, in a word of at least
//     three characters with no other digit, is an o or l. "x86_64", "utf8", "sha256", "h1",
//     "b2b", "1st" differ in the digit, the count or the place; "v1beta" (a version),
//     colours ("#c0ffee") and the user names of e-mail addresses ("john1doe@") stay.
//  L2 "Ctr1" -> "Ctrl": the key name, where the 1 closes the word and L1 cannot decide.
//  L3 only with a dictionary: a 0 or 1 opening or closing a word is the letter when that
//     makes a known word and the word as read is not one ("al1" -> "all"; "sha1" stays).
//  L4 "Ctri+Z", "Ctrl1+Z", "Ctril+Z" -> "Ctrl+Z", "Ctrl+Shift+s" -> "Ctrl+Shift+S": the
//     modifiers of a key combination, and the capital key after a capitalized one. "Ctrl1"
//     loses its doubled stroke, as a lone "if" read for "{" loses its "f": the characters other
//     than blanks that a repair takes out.
//  L5 "budget.xIsx", "budget.xisx", "index.htmi" -> "budget.xlsx", "index.html": a file
//     name's extension that is no known one, but becomes one when its "I", "i", "1" or "|"
//     is an "l", had an "l" (small text and JPEG blur the two). Known extensions stay, and
//     so does anything that is not a name with an extension ("v1.i", "e.g").
//  L6 "I/0", "l/O" -> "I/O": the abbreviation, whose letters are read as the digit and
//     lines they look like; "1/0" is a fraction and stays.
//
// Quotes:
//  Q1 grep -c “error” "$file", 'a', ‘b': a text whose straight quotes outnumber its curly ones
//     of the same kind (double or single) was written with straight ones; the curly ones are
//     the font's straight quotes misread. Prose with curly quotes and German „…“ stay.
//  Q2 indicate "Paragraphs", then “Multilines": a pair of double quotes that mixes a straight
//     and a curly one, or opens with a closing one (”a”, “a“), shows the font's quotes are
//     straight; every curly double quote of the text becomes straight.
//
// Scripts, Latin and Cyrillic letters that look alike, where a language set holds both:
//  S1 "НТТР$" -> "НТТРS": a "$" closing a word of three or more capitals is an S; "$PATH",
//     "A$" and "US$" (two capitals) stay. So is a "5" after three or more Cyrillic capitals
//     that all look Latin ("НТТР5": Cyrillic has no S); "HTML5" and "МВД5" stay.
//  S2 "Сtri", "НТТРS", "пpивет": a word never mixes the two scripts. When every letter of
//     one script in it has a lookalike in the other and the other has a letter of its own
//     (or, with none of their own on either side, more letters), the lookalikes take the
//     other script. "СССР" and "TCP" stay: one script each.

namespace Tokens {

const QString& OpeningMarks()
{
    static const QString marks = QStringLiteral("([{<\"'\u00AB\u201C\u201E\u2018\u201A");
    return marks;
}

const QString& ClosingMarks()
{
    static const QString marks = QStringLiteral(")]}>\"'\u00BB\u201D\u2019.,;:!?");
    return marks;
}

QString WithoutOpening(const QString& token)
{
    qsizetype start = 0;
    while (start < token.size() && OpeningMarks().contains(token.at(start)))
        ++start;
    return token.mid(start);
}

QString WithoutClosing(const QString& token)
{
    qsizetype end = token.size();
    while (end > 0 && ClosingMarks().contains(token.at(end - 1)))
        --end;
    return token.left(end);
}

} // namespace Tokens

namespace {

using namespace Tokens;

void RepairLetters(QString& core, qsizetype from, const WordCheck& isWord)
{
    for (qsizetype i = from; i < core.size();) {
        if (!core.at(i).isLetterOrNumber()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        qsizetype end = i;
        int digits = 0;
        qsizetype digit = -1;
        bool latin = true;
        while (end < core.size() && core.at(end).isLetterOrNumber()) {
            const QChar c = core.at(end);
            if (c.isDigit()) {
                ++digits;
                digit = end;
            } else if (!c.isLetter() || c.script() != QChar::Script_Latin) {
                latin = false;
            }
            ++end;
        }
        i = end;
        if (!latin || digits != 1 || end - start < 3 ||
            (core.at(digit) != u'0' && core.at(digit) != u'1') ||
            (start > 0 && core.at(start - 1) == u'#'))
            continue;
        const QChar letter = core.at(digit) == u'0' ? u'o' : u'l';
        const QString word = core.mid(start, end - start);
        if (digit > start && digit + 1 < end) {
            const bool version =
                digit == start + 1 && (core.at(start) == u'v' || core.at(start) == u'V');
            if (core.at(digit - 1).isLower() && core.at(digit + 1).isLower() && !version)
                core[digit] = letter;
            continue;
        }
        if (digit + 1 == end && word.compare(QStringLiteral("Ctr1"), Qt::CaseInsensitive) == 0) {
            core[digit] = core.at(digit - 1).isUpper() ? u'L' : u'l';
            continue;
        }
        if (!isWord || isWord(word))
            continue;
        // L3: the letter that makes a known word; a capital only where a word can open.
        const qsizetype neighbour = digit == start ? digit + 1 : digit - 1;
        if (!core.at(neighbour).isLower())
            continue;
        QList<QChar> letters = {letter};
        if (digit == start)
            letters.append(letter == u'o' ? u'O' : u'I');
        for (const QChar candidate : letters) {
            QString repaired = word;
            repaired[digit - start] = candidate;
            if (isWord(repaired)) {
                core[digit] = candidate;
                break;
            }
        }
    }
}

/// A key combination ("Ctrl+Shift+S"): Tesseract reads the "l" of "Ctrl" as "i" ("Ctri"),
/// doubles it in a monospace font ("Ctrl1", "Ctrll") and reads a menu's capital key as a
/// small letter ("Ctrl+Shift+s"). The modifier is put right, and the key after a
/// capitalized modifier is a capital. The doubled stroke is the one repair besides blanks
/// that takes a character out: no key is named "Ctrl1".
/// L6
void RepairInputOutput(QString& core)
{
    static const QRegularExpression io(QStringLiteral("^[Il|]/[O0]$"));
    if (io.match(core).hasMatch())
        core = QStringLiteral("I/O");
}

/// L5
void RepairExtension(QString& core)
{
    static const QSet<QString> known = {
        QStringLiteral("xlsx"), QStringLiteral("xls"),   QStringLiteral("xlsm"),
        QStringLiteral("html"), QStringLiteral("xhtml"), QStringLiteral("xml"),
        QStringLiteral("yml"),  QStringLiteral("toml"),  QStringLiteral("sql"),
        QStringLiteral("dll"),  QStringLiteral("pl"),    QStringLiteral("log"),
        QStringLiteral("lock"), QStringLiteral("lnk"),   QStringLiteral("jsonl"),
        QStringLiteral("ml"),   QStringLiteral("el"),    QStringLiteral("tmpl")};
    static const QRegularExpression name(
        QStringLiteral("^\\S*[A-Za-z0-9_~)\\]-]\\.([A-Za-z0-9|]{2,5})$"));
    const QRegularExpressionMatch m = name.match(core);
    if (!m.hasMatch() || known.contains(m.captured(1).toLower()))
        return;
    QString extension = m.captured(1);
    for (QChar& c : extension)
        if (c == u'I' || c == u'i' || c == u'1' || c == u'|')
            c = u'l';
    // Only a lowercase extension: "PDF" and "JPG" are names of their own.
    if (extension != extension.toLower() || !known.contains(extension))
        return;
    core.replace(m.capturedStart(1), extension.size(), extension);
}

void RepairKeyCombination(QString& core)
{
    const QStringList parts = core.split(u'+');
    if (parts.size() < 2 || parts.constLast().size() != 1)
        return;
    static const QStringList kModifiers = {QStringLiteral("ctrl"), QStringLiteral("shift"),
                                           QStringLiteral("alt"),  QStringLiteral("super"),
                                           QStringLiteral("meta"), QStringLiteral("cmd")};
    bool capitalized = false;
    qsizetype at = 0;
    QString repaired = core; // taken only if it is a key combination
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString& part = parts.at(i);
        const QString lower = part.toLower();
        if (lower == QStringLiteral("ctri"))
            repaired[at + 3] = part.at(2).isUpper() ? u'L' : u'l';
        else if (lower.size() == 5 && lower.startsWith(QStringLiteral("ctr")) &&
                 QStringLiteral("1li|").contains(lower.at(3)) &&
                 QStringLiteral("1li|").contains(lower.at(4))) {
            // "Ctrl1", "Ctril", "Ctr1l": two strokes where the "l" stands.
            repaired[at + 3] = part.at(2).isUpper() ? u'L' : u'l';
            repaired[at + 4] = kDropped;
        } else if (!kModifiers.contains(lower))
            return; // not a key combination
        capitalized = capitalized || part.at(0).isUpper();
        at += part.size() + 1;
    }
    const QChar key = repaired.at(at);
    if (capitalized && key.isLower() && key.script() == QChar::Script_Latin)
        repaired[at] = key.toUpper();
    core = repaired;
}

/// Latin and Cyrillic letters drawn alike in screen fonts, in pairs.
const QList<std::pair<QChar, QChar>>& LookalikeLetters()
{
    static const QList<std::pair<QChar, QChar>> pairs = {
        {u'A', u'\u0410'}, {u'B', u'\u0412'}, {u'E', u'\u0415'}, {u'K', u'\u041A'},
        {u'M', u'\u041C'}, {u'H', u'\u041D'}, {u'O', u'\u041E'}, {u'P', u'\u0420'},
        {u'C', u'\u0421'}, {u'T', u'\u0422'}, {u'X', u'\u0425'}, {u'a', u'\u0430'},
        {u'e', u'\u0435'}, {u'o', u'\u043E'}, {u'p', u'\u0440'}, {u'c', u'\u0441'},
        {u'y', u'\u0443'}, {u'x', u'\u0445'}};
    return pairs;
}

/// The lookalike of c in the other script, or a null character.
QChar Lookalike(QChar c)
{
    for (const auto& [latin, cyrillic] : LookalikeLetters()) {
        if (c == latin)
            return cyrillic;
        if (c == cyrillic)
            return latin;
    }
    return {};
}

/// S1: a "$" read for the S that closes a word of capitals ("HTTP$", "НТТР$"), and a "5"
/// after capitals that are all Cyrillic lookalikes ("НТТР5": Cyrillic has no S to read).
void RepairDollarS(QString& core)
{
    if (core.size() < 4 || (core.back() != u'$' && core.back() != u'5'))
        return;
    for (qsizetype i = 0; i + 1 < core.size(); ++i) {
        const QChar c = core.at(i);
        if (!c.isUpper() || (core.back() == u'5' &&
                             (c.script() != QChar::Script_Cyrillic || Lookalike(c).isNull())))
            return;
    }
    core.back() = u'S';
}

/// S2: each run of letters in one script, the lookalikes of the smaller side given over.
void RepairMixedScripts(QString& core)
{
    for (qsizetype i = 0; i < core.size();) {
        if (!core.at(i).isLetter()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        // Letters of each script, and those of them with no lookalike.
        int latin = 0, cyrillic = 0, ownLatin = 0, ownCyrillic = 0;
        while (end < core.size() && core.at(end).isLetter()) {
            const QChar c = core.at(end);
            const bool alike = !Lookalike(c).isNull();
            if (c.script() == QChar::Script_Latin) {
                ++latin;
                ownLatin += alike ? 0 : 1;
            } else if (c.script() == QChar::Script_Cyrillic) {
                ++cyrillic;
                ownCyrillic += alike ? 0 : 1;
            }
            ++end;
        }
        QChar::Script to = QChar::Script_Unknown;
        if (latin > 0 && cyrillic > 0) {
            if (ownCyrillic == 0 && ownLatin > 0)
                to = QChar::Script_Latin;
            else if (ownLatin == 0 && ownCyrillic > 0)
                to = QChar::Script_Cyrillic;
            else if (ownLatin == 0 && ownCyrillic == 0 && latin != cyrillic)
                to = latin > cyrillic ? QChar::Script_Latin : QChar::Script_Cyrillic;
        }
        if (to != QChar::Script_Unknown)
            for (qsizetype k = i; k < end; ++k)
                if (core.at(k).script() != to && !Lookalike(core.at(k)).isNull())
                    core[k] = Lookalike(core.at(k));
        i = end;
    }
}

void RepairToken(QString& token, TokenRules rules, const WordCheck& isWord)
{
    qsizetype start = 0, end = token.size();
    while (start < end && OpeningMarks().contains(token.at(start)))
        ++start;
    while (end > start && ClosingMarks().contains(token.at(end - 1)))
        --end;
    if (start == end)
        return;
    QString core = token.mid(start, end - start);
    if (rules.testFlag(ETokenRule::Scripts)) {
        RepairDollarS(core);
        RepairMixedScripts(core);
    }
    if (rules.testFlag(ETokenRule::AddressDots) && !core.contains(u'@'))
        RepairMailAt(core);
    const EAddress kind = AddressKind(core);
    if (rules.testFlag(ETokenRule::AddressDots))
        RepairAddressDots(core, kind);
    if (rules.testFlag(ETokenRule::Digits))
        RepairDigits(core, kind);
    if (rules.testFlag(ETokenRule::Digits) && kind == EAddress::Path)
        RepairPartition(core);
    if (rules.testFlag(ETokenRule::Letters))
        // User names are chosen freely and often carry digits: "john1doe@" stays.
        RepairLetters(core, kind == EAddress::Mail ? core.indexOf(u'@') + 1 : 0, isWord);
    if (rules.testFlag(ETokenRule::Letters) && kind == EAddress::None)
        RepairKeyCombination(core);
    if (rules.testFlag(ETokenRule::Letters) && (kind == EAddress::None || kind == EAddress::Path))
        RepairExtension(core);
    if (rules.testFlag(ETokenRule::Letters) && kind == EAddress::None)
        RepairInputOutput(core);
    token.replace(start, core.size(), core);
}

void RepairLine(SLine& line, TokenRules rules, const WordCheck& isWord)
{
    if (rules.testFlag(ETokenRule::JoinBlanks))
        JoinBlanks(line);
    if (!(rules & (ETokenRule::AddressDots | ETokenRule::Digits | ETokenRule::Letters |
                   ETokenRule::Scripts)))
        return;
    for (qsizetype i = 0; i < line.text.size();) {
        if (line.text.at(i).isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < line.text.size() && !line.text.at(end).isSpace())
            ++end;
        QString token = line.text.mid(i, end - i);
        RepairToken(token, rules, isWord);
        line.text.replace(i, token.size(), token);
        // A character a repair took out is marked in its place; it goes with its source.
        for (qsizetype k = end - 1; k >= i; --k) {
            if (line.text.at(k) == kDropped) {
                line.text.remove(k, 1);
                line.sources.remove(k);
                --end;
            }
        }
        i = end;
    }
}

/// The text with ")" lines turned into "}" lines, and "if" lines into "{" lines, where the
/// braces and parentheses of the text show it. A line of code that holds only a closing mark
/// (after its line number, if any) is a brace that closes a block far more often than a
/// parenthesis, and Tesseract reads "}" as ")" there; a lone "{" (a JSON text's first line,
/// a block opened on a line of its own) it reads as "if", which can stand alone in no
/// language. Only as many as there are "{" too many and ")" too many, or "}" too many.
QString WithBraces(const QString& text)
{
    // The line may start with its number from an editor's gutter.
    static const QRegularExpression lone(
        QStringLiteral("^[ \\t]*(?:[0-9]+[ \\t]+)?(\\))[ \\t]*[;,]?[ \\t]*$"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression loneIf(QStringLiteral("^[ \\t]*(?:[0-9]+[ \\t]+)?(if)[ \\t]*$"),
                                           QRegularExpression::MultilineOption);
    QString result = text;
    qsizetype braces = text.count(u'{') - text.count(u'}');
    qsizetype parentheses = text.count(u')') - text.count(u'(');
    for (QRegularExpressionMatchIterator it = lone.globalMatch(text);
         it.hasNext() && braces > 0 && parentheses > 0; --braces, --parentheses)
        result[it.next().capturedStart(1)] = u'}';
    for (QRegularExpressionMatchIterator it = loneIf.globalMatch(text); it.hasNext() && braces < 0;
         ++braces) {
        const qsizetype at = it.next().capturedStart(1);
        result[at] = u'{';
        result[at + 1] = kDropped;
    }
    return result;
}

/// Q1: the curly quotes of a kind made straight where the straight ones are more.
QString WithStraightQuotes(const QString& text)
{
    QString result = text;
    const auto straighten = [&result](QChar straight, QChar opening, QChar closing) {
        const qsizetype curly = result.count(opening) + result.count(closing);
        if (curly == 0 || result.count(straight) <= curly)
            return;
        for (QChar& c : result)
            if (c == opening || c == closing)
                c = straight;
    };
    straighten(u'"', u'\u201C', u'\u201D');
    straighten(u'\'', u'\u2018', u'\u2019');
    // A pair of double quotes that no typographer would set, one straight and one curly or
    // both curly the same way, is a font's straight quotes read as curly now and then.
    QList<QChar> doubles;
    for (const QChar c : std::as_const(result)) {
        if (c == u'"' || c == u'\u201C' || c == u'\u201D' || c == u'\u201E')
            doubles.append(c);
    }
    bool misread = false;
    for (qsizetype i = 0; i + 1 < doubles.size(); i += 2) {
        const QChar opening = doubles.at(i), closing = doubles.at(i + 1);
        const bool straight = opening == u'"' && closing == u'"';
        const bool curly = (opening == u'\u201C' || opening == u'\u201E') &&
                           (closing == u'\u201D' || closing == u'\u201C');
        misread = misread || (!straight && !curly);
    }
    if (misread) {
        for (QChar& c : result) {
            if (c == u'\u201C' || c == u'\u201D' || c == u'\u201E')
                c = u'"';
        }
    }
    return result;
}

} // namespace

STokenRepair RepairTokens(const QString& source, TokenRules rules, const WordCheck& isWord)
{
    // One character for another: every character keeps its place, or is marked as dropped.
    QString text = rules.testFlag(ETokenRule::Braces) ? WithBraces(source) : source;
    if (rules.testFlag(ETokenRule::Quotes))
        text = WithStraightQuotes(text);
    STokenRepair result;
    result.map = QList<qsizetype>(text.size(), -1);
    result.text.reserve(text.size());
    const auto take = [&](qsizetype index, QChar c) {
        if (c == kDropped)
            return; // a character a repair took out, whatever rules its line had
        result.map[index] = result.text.size();
        result.text.append(c);
    };
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        SLine line{text.mid(start, end - start), {}};
        for (qsizetype i = start; i < end; ++i)
            line.sources.append(i);
        RepairLine(line, rules, isWord);
        for (qsizetype k = 0; k < line.text.size(); ++k)
            take(line.sources.at(k), line.text.at(k));
        if (end == text.size())
            break;
        qsizetype stop = end + 1;
        if (text.at(end) == u'\r' && stop < text.size() && text.at(stop) == u'\n')
            ++stop;
        for (qsizetype k = end; k < stop; ++k)
            take(k, text.at(k));
        start = stop;
    }
    return result;
}
