// Letters read for digits in numbers, versions, hex values and partitions (D1 to D4 in
// TokenRepair.cpp).
#include "recognition/TokenRepairParts.h"

#include <QRegularExpression>

#include <algorithm>

namespace Tokens {

namespace {

// Strong lookalikes become digits anywhere in a part that RepairNumber takes for a number.
bool IsStrongLookalike(QChar c)
{
    return c == u'O' || c == u'I' || c == u'l';
}

// Weak ones are common in names, so RepairNumber changes them only between two digits, and they
// count against a part that opens with a digit.
bool IsWeakLookalike(QChar c)
{
    return c == u'o' || c == u'S' || c == u'B';
}

// Any other character comes back as it is, so callers may pass real digits too.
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
    // B is missing among the lookalikes below because it is a hex digit itself and must stay.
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
    // "0xOO" stays for want of any real hex character, and "Oxfeed" because a letter O in the
    // prefix needs a real digit after it.
    if (digits + hex == 0 || (part.at(0) == u'O' && digits == 0))
        return false;
    part[0] = u'0';
    for (qsizetype i = 2; i < part.size(); ++i)
        if (!IsHexDigit(part.at(i)))
            part[i] = DigitFor(part.at(i));
    // Also true when nothing had to change, which keeps the later rules off a hex value.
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
    // Equal answers mean letters of both cases or none at all: mixed case is no uniform hex
    // string, and "12345O7" is left to RepairNumber.
    if (digits < 2 || (lower > 0) == (upper > 0))
        return false;
    const QString lookalikes = lower > 0 ? QStringLiteral("OI") : QStringLiteral("ol");
    int found = 0;
    for (const QChar c : part)
        if (lookalikes.contains(c))
            ++found;
    // The four counts never overlap, so any other character makes the sum fall short. "3f9a2bO1"
    // has 4 digits, 3 lowercase letters and 1 lookalike, which makes its 8 characters.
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
        // The character before the unit must be a digit or a strong lookalike. So the "l" of "10l"
        // is a unit and does not become a 1, while a bare "ms" has no unit.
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
    // Runs one step past the end with a made-up "-", so that the last group is judged like those
    // before a real separator.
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
        // A separator clears the flag as well, so it holds only for a part of a single group; the
        // made-up "-" is kept out.
        if (i < end && !(c == u'0' || c == u'1' || IsStrongLookalike(c)))
            onlyZeroOne = false;
    }
    if (digits == 0)
        return false;
    if (strong + weak == 0)
        return true;
    const bool opensWithDigit = IsAsciiDigit(part.at(start));
    // "I-95" has more digits than lookalikes and would pass the test below.
    if (!opensWithDigit && end - start > 1 && IsNumberSeparator(part.at(start + 1)))
        return false;
    // "2O24" passes with 3 digits against 1, "1O:3O" by its opening digit although it is 2 against
    // 2, and "O1" as nothing but zeros and ones.
    if (!(digits > strong + weak || (opensWithDigit && weak == 0) || onlyZeroOne))
        return false;
    // Strong lookalikes go first, since the digits they become can then flank a weak one: "12OS4"
    // turns into "120S4" and then "12054".
    for (qsizetype i = start; i < end; ++i)
        if (IsStrongLookalike(part.at(i)))
            part[i] = DigitFor(part.at(i));
    // The first and last characters of the number are left out, having no digit on both sides. Two
    // weak ones in a row stay too, as in "12oo34".
    for (qsizetype i = start + 1; i + 1 < end; ++i)
        if (IsWeakLookalike(part.at(i)) && IsAsciiDigit(part.at(i - 1)) &&
            IsAsciiDigit(part.at(i + 1)))
            part[i] = DigitFor(part.at(i));
    return true;
}

} // namespace

/// D1 to D3 on each part of the token: runs of letters, digits and . , : / - _ %, cut
/// further at the punctuation of addresses.
void RepairDigits(QString& core, EAddress kind)
{
    // In an address, ":" and "/" end a part, so host, port and path segments are judged one by
    // one; elsewhere they hold times and dates together.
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
        // Set before the trimming, so that the loop moves past the whole run even when the part is
        // skipped.
        i = end;
        while (start < end && trim.contains(core.at(start)))
            ++start;
        while (end > start && trim.contains(core.at(end - 1)))
            --end;
        if (start == end || (start > 0 && core.at(start - 1) == u'#'))
            continue; // a colour or a number of a list entry: its own kind of code
        QString part = core.mid(start, end - start);
        // The first rule that accepts the part ends the chain. Each one edits only after all its
        // checks, so a refused part reaches the next as read, and each swaps character for
        // character, so i stays valid.
        if (RepairHex(part) || RepairHexString(part) || RepairNumber(part))
            core.replace(start, part.size(), part);
    }
}

/// D4
void RepairPartition(QString& core)
{
    // The disk's own letter is matched before the number, so "/dev/sdl" has nothing left to
    // repair, while "/dev/sdal" leaves its "l".
    static const QRegularExpression partition(QStringLiteral(
        "^/dev/(?:(?:sd|hd|vd|xvd)[a-z]|nvme[0-9]+n[0-9]+p|mmcblk[0-9]+p)([0-9lI|Oo]+)$"));
    const QRegularExpressionMatch m = partition.match(core);
    if (!m.hasMatch())
        return;
    // DigitFor does not know "|", so it is passed on as "l".
    for (qsizetype i = m.capturedStart(1); i < m.capturedEnd(1); ++i)
        core[i] = DigitFor(core.at(i) == u'|' ? u'l' : core.at(i));
}

} // namespace Tokens
