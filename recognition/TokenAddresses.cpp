// The blanks and dots of web addresses, e-mail addresses and paths (B1 to B6, A1, A2 in
// TokenRepair.cpp).
#include "recognition/TokenRepairParts.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace Tokens {

namespace {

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

/// B1, B2: after a scheme's colon; no answer when left is none.
std::optional<bool> SchemeJoins(const QString& left, const QString& right, const QString& next)
{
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
    return std::nullopt;
}

/// B3: after "www"; no answer when left is not it.
std::optional<bool> WwwJoins(const QString& left, const QString& right)
{
    static const QRegularExpression wwwDot(QStringLiteral("^([A-Za-z]+://)?www\\.$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression www(QStringLiteral("^([A-Za-z]+://)?www$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (Matches(wwwDot, left))
        return IsHostStart(right);
    if (Matches(www, left))
        return right.startsWith(u'.') && IsHostStart(right.mid(1));
    return std::nullopt;
}

/// B4: at the "@" of an e-mail address; no answer where there is none.
std::optional<bool> MailJoins(const QString& left, const QString& right, const QString& next)
{
    if (left.endsWith(u'@') && IsLocalPart(left.chopped(1)))
        return IsDomain(right);
    if (IsLocalPart(left) && right.startsWith(u'@'))
        return right.size() == 1 ? IsDomain(next) : IsDomain(right.mid(1));
    return std::nullopt;
}

/// B5: at a dot of a host; no answer where the blank is at none.
std::optional<bool> HostDotJoins(const QString& left, const QString& right)
{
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
    return std::nullopt;
}

/// B6: after a path or URL ending in "/".
bool PathJoins(const QString& left, const QString& right)
{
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

/// Whether the blank between left and right is one read into an address or path. next is
/// the part after right when only a blank lies between them.
bool JoinsAcross(const QString& leftToken, const QString& rightToken, const QString& nextToken)
{
    const QString left = WithoutOpening(leftToken);
    const QString right = WithoutClosing(rightToken);
    const QString next = WithoutClosing(nextToken);
    if (left.isEmpty() || right.isEmpty())
        return false;
    if (const std::optional<bool> joins = SchemeJoins(left, right, next))
        return *joins;
    if (const std::optional<bool> joins = WwwJoins(left, right))
        return *joins;
    if (const std::optional<bool> joins = MailJoins(left, right, next))
        return *joins;
    if (const std::optional<bool> joins = HostDotJoins(left, right))
        return *joins;
    return PathJoins(left, right);
}
} // namespace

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

namespace {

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

} // namespace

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

} // namespace Tokens
