#pragma once

// The pieces RepairTokens is made of, shared by the files of its groups of repairs: the
// blanks and dots of addresses (TokenAddresses.cpp), digits (TokenDigits.cpp), and the
// letters, scripts and lines (TokenRepair.cpp, which says what each repair does and why).

#include "recognition/TokenRepair.h"

#include <QString>

namespace Tokens {

/// Marks a character that a repair takes out, until its line drops it.
inline constexpr QChar kDropped = u'\uFFFF';

/// One line being repaired, with the index in the original text of each character.
struct SLine
{
    QString text;
    QList<qsizetype> sources;
};

/// What a token is, as far as the repairs of addresses and digits care.
enum class EAddress
{
    None,
    Url,
    Www,
    Mail,
    Path,
};

const QString& OpeningMarks();
const QString& ClosingMarks();
/// The token without the marks that open or close it.
QString WithoutOpening(const QString& token);
QString WithoutClosing(const QString& token);

inline bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline bool IsAsciiAlnum(QChar c)
{
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool IsHexDigit(QChar c)
{
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

/// B1 to B6 on one line.
void JoinBlanks(SLine& line);
EAddress AddressKind(const QString& core);
/// A2: the mark read for the "@" of an e-mail address made the "@" again.
void RepairMailAt(QString& core);
/// A1
void RepairAddressDots(QString& core, EAddress kind);

/// D1 to D3 on each part of the token.
void RepairDigits(QString& core, EAddress kind);
/// D4
void RepairPartition(QString& core);

} // namespace Tokens
