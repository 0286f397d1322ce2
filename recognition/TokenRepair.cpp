#include "recognition/TokenRepair.h"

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

namespace {

/// Marks a character that a repair takes out, until its line drops it.
constexpr QChar kDropped = u'\uFFFF';

/// One line being repaired, with the index in the original text of each character.
struct SLine
{
    QString text;
    QList<qsizetype> sources;
};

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

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsAsciiAlnum(QChar c)
{
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsHexDigit(QChar c)
{
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsScheme(const QString& name)
{
    static const QSet<QString> schemes = {
        QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
        QStringLiteral("ftps"), QStringLiteral("sftp"),  QStringLiteral("file"),
        QStringLiteral("ssh"),  QStringLiteral("git"),   QStringLiteral("ws"),
        QStringLiteral("wss"),  QStringLiteral("smb")};
    return schemes.contains(name.toLower());
}

/// Top-level domains common enough that ".org/..." after a blank means a host, not prose.
bool IsKnownTld(const QString& label)
{
    static const QSet<QString> tlds = {
        QStringLiteral("com"), QStringLiteral("org"), QStringLiteral("net"), QStringLiteral("edu"),
        QStringLiteral("gov"), QStringLiteral("io"),  QStringLiteral("dev"), QStringLiteral("app"),
        QStringLiteral("ai"),  QStringLiteral("co"),  QStringLiteral("me"),  QStringLiteral("info"),
        QStringLiteral("biz"), QStringLiteral("de"),  QStringLiteral("at"),  QStringLiteral("ch"),
        QStringLiteral("fr"),  QStringLiteral("es"),  QStringLiteral("it"),  QStringLiteral("nl"),
        QStringLiteral("be"),  QStringLiteral("uk"),  QStringLiteral("eu"),  QStringLiteral("ru"),
        QStringLiteral("pl"),  QStringLiteral("se"),  QStringLiteral("no"),  QStringLiteral("fi"),
        QStringLiteral("dk"),  QStringLiteral("cz"),  QStringLiteral("pt"),  QStringLiteral("br"),
        QStringLiteral("au"),  QStringLiteral("ca"),  QStringLiteral("us"),  QStringLiteral("jp"),
        QStringLiteral("cn"),  QStringLiteral("in")};
    return tlds.contains(label);
}

bool Matches(const QRegularExpression& pattern, const QString& text)
{
    return pattern.match(text).hasMatch();
}

/// A whole domain: labels with dots, ending in a top-level domain of letters.
bool IsDomain(const QString& text)
{
    static const QRegularExpression domain(
        QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
    return Matches(domain, text);
}

bool IsLocalPart(const QString& text)
{
    static const QRegularExpression local(
        QStringLiteral("^[A-Za-z0-9_%+-]+(\\.[A-Za-z0-9_%+-]+)*$"));
    return Matches(local, text);
}

/// The start of a host: a name with a dot, "localhost" or a name with a port, then
/// perhaps a port, path, query or fragment.
bool IsHostStart(const QString& text)
{
    static const QRegularExpression host(
        QStringLiteral("^(localhost|[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+|[A-Za-z0-9-]+:\\d+)"
                       "([:/?#].*)?$"));
    return Matches(host, text);
}

/// The host at the end of an address so far ("https://mail", "j.doe@example", "www.a"),
/// and whether the address is one already by its scheme, www or @. Empty when the text
/// does not end in a host.
QString TrailingHost(const QString& text, bool* isAddress)
{
    static const QRegularExpression labels(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    QString host = text;
    *isAddress = false;
    if (const qsizetype scheme = text.indexOf(QStringLiteral("://")); scheme > 0) {
        host = text.mid(scheme + 3);
        *isAddress = true;
    } else if (const qsizetype at = text.indexOf(u'@'); at > 0) {
        if (!IsLocalPart(text.left(at)))
            return {};
        host = text.mid(at + 1);
        *isAddress = true;
    }
    if (host.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        *isAddress = true;
    return Matches(labels, host) ? host : QString();
}

qsizetype LeadingCount(const QString& text, QChar c)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == c)
        ++n;
    return n;
}

/// B1: the slashes of "scheme:" and of the part after the blank add up.
bool SlashesAddUp(const QString& scheme, qsizetype before, const QString& right,
                  const QString& next)
{
    const qsizetype after = LeadingCount(right, u'/');
    const qsizetype total = before + after;
    const bool isFile = scheme.compare(QStringLiteral("file"), Qt::CaseInsensitive) == 0;
    if (after == 0 || !(total == 2 || (isFile && total == 3)))
        return false;
    const QString rest = right.mid(after);
    if (rest.isEmpty())
        return IsHostStart(next);
    return rest.at(0).isLetterOrNumber() || (isFile && rest.at(0) == u'/');
}

/// Whether the blank between left and right is one read into an address or path. next is
/// the part after right when only a blank lies between them.
bool JoinsAcross(const QString& leftToken, const QString& rightToken, const QString& nextToken)
{
    const QString left = WithoutOpening(leftToken);
    const QString right = WithoutClosing(rightToken);
    const QString next = WithoutClosing(nextToken);
    if (left.isEmpty() || right.isEmpty())
        return false;

    // B1, B2
    static const QRegularExpression schemeColon(QStringLiteral("^([A-Za-z]+):(/*)$"));
    if (const auto m = schemeColon.match(left); m.hasMatch() && IsScheme(m.captured(1))) {
        const qsizetype slashes = m.capturedLength(2);
        if (slashes == 2 || (slashes == 3 && m.captured(1).compare(QStringLiteral("file"),
                                                                   Qt::CaseInsensitive) == 0))
            return IsHostStart(right) || (slashes == 3 && right.at(0).isLetterOrNumber());
        return SlashesAddUp(m.captured(1), slashes, right, next);
    }
    if (IsScheme(left) && right.startsWith(u':'))
        return SlashesAddUp(left, 0, right.mid(1), next);

    // B3
    static const QRegularExpression wwwDot(QStringLiteral("^([A-Za-z]+://)?www\\.$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression www(QStringLiteral("^([A-Za-z]+://)?www$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (Matches(wwwDot, left))
        return IsHostStart(right);
    if (Matches(www, left))
        return right.startsWith(u'.') && IsHostStart(right.mid(1));

    // B4
    if (left.endsWith(u'@') && IsLocalPart(left.chopped(1)))
        return IsDomain(right);
    if (IsLocalPart(left) && right.startsWith(u'@'))
        return right.size() == 1 ? IsDomain(next) : IsDomain(right.mid(1));

    // B5
    // Lowercase only: after a blank, ".Then" or "Example.org" is more likely prose.
    static const QRegularExpression labelsOn(
        QStringLiteral("^[a-z0-9-]+(\\.[a-z0-9-]+)*([:/?#].*)?$"));
    static const QRegularExpression domainOn(
        QStringLiteral("^[a-z0-9-]+(\\.[a-z0-9-]+)+([:/?#].*)?$"));
    static const QRegularExpression tldOn(QStringLiteral("^([a-z]{2,4})([:/?#].*)?$"));
    static const QRegularExpression tldPath(QStringLiteral("^([a-z]{2,4})[:/].*$"));
    bool isAddress = false;
    if (right.startsWith(u'.') && !TrailingHost(left, &isAddress).isEmpty()) {
        const QString rest = right.mid(1);
        if (isAddress)
            return Matches(labelsOn, rest);
        const auto m = tldPath.match(rest);
        return m.hasMatch() && IsKnownTld(m.captured(1));
    }
    if (const QString host =
            left.endsWith(u'.') ? TrailingHost(left.chopped(1), &isAddress) : QString();
        !host.isEmpty()) {
        if (const auto m = tldPath.match(right); m.hasMatch() && IsKnownTld(m.captured(1)))
            return true;
        // A host that already ends in a top-level domain ends a sentence there:
        // "https://example.es. se abre" stays.
        if (!isAddress || IsKnownTld(host.section(u'.', -1).toLower()))
            return false;
        const auto m = tldOn.match(right);
        return Matches(domainOn, right) || (m.hasMatch() && IsKnownTld(m.captured(1)));
    }

    // B6
    const bool isPath =
        left.startsWith(u'/') || left.startsWith(QStringLiteral("~/")) ||
        left.startsWith(QStringLiteral("./")) || left.startsWith(QStringLiteral("../")) ||
        (left.contains(QStringLiteral("://")) && !left.endsWith(QStringLiteral("://")));
    // "and/or" after a path is prose.
    static const QRegularExpression pair(QStringLiteral("^(and|or|und|oder|et|ou|y|o)/"),
                                         QRegularExpression::CaseInsensitiveOption);
    return isPath && left.size() > 1 && left.endsWith(u'/') && !Matches(pair, right) &&
           (right.at(0).isLetterOrNumber() || right.at(0) == u'.' || right.at(0) == u'_') &&
           right.indexOf(u'/') > 0;
}

void JoinBlanks(SLine& line)
{
    struct SPart
    {
        qsizetype start = 0;
        qsizetype end = 0;
    };
    QList<SPart> parts;
    for (qsizetype i = 0; i < line.text.size();) {
        if (line.text.at(i).isSpace()) {
            ++i;
            continue;
        }
        SPart part{i, i};
        while (part.end < line.text.size() && !line.text.at(part.end).isSpace())
            ++part.end;
        parts.append(part);
        i = part.end;
    }
    const auto partText = [&](qsizetype k) {
        return line.text.mid(parts.at(k).start, parts.at(k).end - parts.at(k).start);
    };
    const auto singleBlankAfter = [&](qsizetype k) {
        return k + 1 < parts.size() && parts.at(k + 1).start == parts.at(k).end + 1 &&
               line.text.at(parts.at(k).end) == u' ';
    };

    QList<qsizetype> blanks;
    QString left = parts.isEmpty() ? QString() : partText(0);
    for (qsizetype k = 0; k + 1 < parts.size(); ++k) {
        const QString right = partText(k + 1);
        if (singleBlankAfter(k) &&
            JoinsAcross(left, right, singleBlankAfter(k + 1) ? partText(k + 2) : QString())) {
            blanks.append(parts.at(k).end);
            left += right;
        } else {
            left = right;
        }
    }
    for (auto it = blanks.crbegin(); it != blanks.crend(); ++it) {
        line.text.remove(*it, 1);
        line.sources.remove(*it);
    }
}

enum class EAddress
{
    None,
    Url,
    Www,
    Mail,
    Path,
};

EAddress AddressKind(const QString& core)
{
    static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    static const QRegularExpression www(QStringLiteral("^www[.,][A-Za-z0-9]"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mail(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.,-]+$"));
    if (Matches(url, core))
        return EAddress::Url;
    if (Matches(www, core))
        return EAddress::Www;
    if (Matches(mail, core))
        return EAddress::Mail;
    if (core.size() > 1 &&
        (core.startsWith(u'/') || core.startsWith(QStringLiteral("~/")) ||
         core.startsWith(QStringLiteral("./")) || core.startsWith(QStringLiteral("../"))))
        return EAddress::Path;
    return EAddress::None;
}

/// Commas between two letters or digits in text[start, end) become dots.
QString CommasToDots(QString text, qsizetype start, qsizetype end)
{
    for (qsizetype i = std::max<qsizetype>(start, 1); i + 1 < end; ++i)
        if (text.at(i) == u',' && IsAsciiAlnum(text.at(i - 1)) && IsAsciiAlnum(text.at(i + 1)))
            text[i] = u'.';
    return text;
}

qsizetype FirstOf(const QString& text, const QString& chars, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (chars.contains(text.at(i)))
            return i;
    return text.size();
}

/// A2: the mark read for the "@" of an e-mail address made the "@" again.
void RepairMailAt(QString& core)
{
    static const QRegularExpression mark(
        QStringLiteral("^([A-Za-z0-9._%+-]+)([\u00A9\u00AE])([A-Za-z0-9.-]+)$"));
    static const QRegularExpression capitalG(
        QStringLiteral("^([a-z0-9._%+-]{3,})(G)([a-z0-9.-]+)$"));
    for (const QRegularExpression* pattern : {&mark, &capitalG}) {
        const QRegularExpressionMatch m = pattern->match(core);
        if (m.hasMatch() && IsLocalPart(m.captured(1)) && IsDomain(m.captured(3)) &&
            IsKnownTld(m.captured(3).section(u'.', -1).toLower())) {
            core[m.capturedStart(2)] = u'@';
            return;
        }
    }
}

/// A1
void RepairAddressDots(QString& core, EAddress kind)
{
    static const QRegularExpression wwwHost(
        QStringLiteral("^www\\.[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"),
        QRegularExpression::CaseInsensitiveOption);
    if (kind == EAddress::Url) {
        const qsizetype start = core.indexOf(QStringLiteral("://")) + 3;
        const qsizetype end = FirstOf(core, QStringLiteral("/?#"), start);
        const QString fixed = CommasToDots(core, start, end);
        const qsizetype port = FirstOf(fixed, QStringLiteral(":"), start);
        const QString host = fixed.mid(start, std::min(port, end) - start);
        if (fixed != core && IsDomain(host.mid(host.indexOf(u'@') + 1)))
            core = fixed;
    } else if (kind == EAddress::Www) {
        const qsizetype end = FirstOf(core, QStringLiteral("/?#:"), 0);
        const QString fixed = CommasToDots(core, 0, end);
        if (Matches(wwwHost, fixed.left(end)))
            core = fixed;
    } else if (kind == EAddress::Mail) {
        const qsizetype at = core.indexOf(u'@');
        const QString fixed = CommasToDots(core, at + 1, core.size());
        if (IsLocalPart(core.left(at)) && IsDomain(fixed.mid(at + 1)))
            core = fixed;
    }
}

bool IsStrongLookalike(QChar c)
{
    return c == u'O' || c == u'I' || c == u'l';
}

bool IsWeakLookalike(QChar c)
{
    return c == u'o' || c == u'S' || c == u'B';
}

QChar DigitFor(QChar c)
{
    switch (c.unicode()) {
    case u'O':
    case u'o':
        return u'0';
    case u'I':
    case u'l':
        return u'1';
    case u'S':
        return u'5';
    case u'B':
        return u'8';
    default:
        return c;
    }
}

bool IsNumberSeparator(QChar c)
{
    return c == u'.' || c == u',' || c == u':' || c == u'/' || c == u'-';
}

/// D1
bool RepairHex(QString& part)
{
    if (part.size() < 3 || !(part.at(0) == u'0' || part.at(0) == u'O') ||
        !(part.at(1) == u'x' || part.at(1) == u'X'))
        return false;
    int digits = 0, hex = 0;
    for (qsizetype i = 2; i < part.size(); ++i) {
        const QChar c = part.at(i);
        if (IsAsciiDigit(c))
            ++digits;
        else if ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))
            ++hex;
        else if (!(c == u'O' || c == u'o' || c == u'I' || c == u'l' || c == u'S'))
            return false;
    }
    if (digits + hex == 0 || (part.at(0) == u'O' && digits == 0))
        return false;
    part[0] = u'0';
    for (qsizetype i = 2; i < part.size(); ++i)
        if (!IsHexDigit(part.at(i)))
            part[i] = DigitFor(part.at(i));
    return true;
}

/// D2
bool RepairHexString(QString& part)
{
    if (part.size() < 7)
        return false;
    int digits = 0, lower = 0, upper = 0;
    for (const QChar c : part) {
        if (IsAsciiDigit(c))
            ++digits;
        else if (c >= u'a' && c <= u'f')
            ++lower;
        else if (c >= u'A' && c <= u'F')
            ++upper;
    }
    if (digits < 2 || (lower > 0) == (upper > 0))
        return false;
    const QString lookalikes = lower > 0 ? QStringLiteral("OI") : QStringLiteral("ol");
    int found = 0;
    for (const QChar c : part)
        if (lookalikes.contains(c))
            ++found;
    if (digits + lower + upper + found != part.size())
        return false;
    for (qsizetype i = 0; i < part.size(); ++i)
        if (lookalikes.contains(part.at(i)))
            part[i] = DigitFor(part.at(i));
    return true;
}

/// Units that may follow a number directly; a lookalike among them is not a digit.
qsizetype UnitLength(const QString& part)
{
    static const QStringList units = {
        QStringLiteral("KiB"), QStringLiteral("MiB"), QStringLiteral("GiB"), QStringLiteral("kHz"),
        QStringLiteral("MHz"), QStringLiteral("GHz"), QStringLiteral("fps"), QStringLiteral("dpi"),
        QStringLiteral("min"), QStringLiteral("KB"),  QStringLiteral("kB"),  QStringLiteral("MB"),
        QStringLiteral("GB"),  QStringLiteral("TB"),  QStringLiteral("Hz"),  QStringLiteral("px"),
        QStringLiteral("pt"),  QStringLiteral("ms"),  QStringLiteral("ml"),  QStringLiteral("%"),
        QStringLiteral("s"),   QStringLiteral("h"),   QStringLiteral("x"),   QStringLiteral("k"),
        QStringLiteral("K"),   QStringLiteral("M"),   QStringLiteral("l")};
    for (const QString& unit : units) {
        const qsizetype before = part.size() - unit.size() - 1;
        if (before >= 0 && part.endsWith(unit) &&
            (IsAsciiDigit(part.at(before)) || IsStrongLookalike(part.at(before))))
            return unit.size();
    }
    return 0;
}

/// D3
bool RepairNumber(QString& part)
{
    qsizetype start = 0;
    if (part.size() >= 2 && (part.at(0) == u'v' || part.at(0) == u'V') &&
        (IsAsciiDigit(part.at(1)) || IsStrongLookalike(part.at(1))))
        start = 1;
    const qsizetype end = part.size() - UnitLength(part);
    if (end <= start || IsNumberSeparator(part.at(start)) || IsNumberSeparator(part.at(end - 1)))
        return false;
    int digits = 0, strong = 0, weak = 0;
    bool onlyZeroOne = true; // nothing but 0, 1, O, I, l
    bool groupDigit = false, groupWeak = false;
    for (qsizetype i = start; i <= end; ++i) {
        const QChar c = i < end ? part.at(i) : QChar(u'-');
        if (IsNumberSeparator(c)) {
            // A group between separators without a digit but with an S, B or o is a word:
            // "ISO-8859-1".
            if (groupWeak && !groupDigit)
                return false;
            groupDigit = groupWeak = false;
        } else if (IsAsciiDigit(c)) {
            ++digits;
            groupDigit = true;
        } else if (IsStrongLookalike(c)) {
            ++strong;
        } else if (IsWeakLookalike(c)) {
            ++weak;
            groupWeak = true;
        } else {
            return false;
        }
        if (i < end && !(c == u'0' || c == u'1' || IsStrongLookalike(c)))
            onlyZeroOne = false;
    }
    if (digits == 0)
        return false;
    if (strong + weak == 0)
        return true;
    const bool opensWithDigit = IsAsciiDigit(part.at(start));
    if (!opensWithDigit && end - start > 1 && IsNumberSeparator(part.at(start + 1)))
        return false;
    if (!(digits > strong + weak || (opensWithDigit && weak == 0) || onlyZeroOne))
        return false;
    for (qsizetype i = start; i < end; ++i)
        if (IsStrongLookalike(part.at(i)))
            part[i] = DigitFor(part.at(i));
    for (qsizetype i = start + 1; i + 1 < end; ++i)
        if (IsWeakLookalike(part.at(i)) && IsAsciiDigit(part.at(i - 1)) &&
            IsAsciiDigit(part.at(i + 1)))
            part[i] = DigitFor(part.at(i));
    return true;
}

/// D1 to D3 on each part of the token: runs of letters, digits and . , : / - _ %, cut
/// further at the punctuation of addresses.
void RepairDigits(QString& core, EAddress kind)
{
    const QString inPart =
        kind == EAddress::None ? QStringLiteral(".,:/-_%") : QStringLiteral(".,-_%");
    const QString trim = QStringLiteral(".,:/-_");
    for (qsizetype i = 0; i < core.size();) {
        if (!(core.at(i).isLetterOrNumber() || inPart.contains(core.at(i)))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < core.size() &&
               (core.at(end).isLetterOrNumber() || inPart.contains(core.at(end))))
            ++end;
        qsizetype start = i;
        i = end;
        while (start < end && trim.contains(core.at(start)))
            ++start;
        while (end > start && trim.contains(core.at(end - 1)))
            --end;
        if (start == end || (start > 0 && core.at(start - 1) == u'#'))
            continue; // a colour or a number of a list entry: its own kind of code
        QString part = core.mid(start, end - start);
        if (RepairHex(part) || RepairHexString(part) || RepairNumber(part))
            core.replace(start, part.size(), part);
    }
}

/// D4
void RepairPartition(QString& core)
{
    static const QRegularExpression partition(QStringLiteral(
        "^/dev/(?:(?:sd|hd|vd|xvd)[a-z]|nvme[0-9]+n[0-9]+p|mmcblk[0-9]+p)([0-9lI|Oo]+)$"));
    const QRegularExpressionMatch m = partition.match(core);
    if (!m.hasMatch())
        return;
    for (qsizetype i = m.capturedStart(1); i < m.capturedEnd(1); ++i)
        core[i] = DigitFor(core.at(i) == u'|' ? u'l' : core.at(i));
}

/// L1 to L3 on each run of letters and digits from index from on.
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
