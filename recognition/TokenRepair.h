#pragma once

#include "recognition/LineBreaks.h"

#include <QFlags>
#include <QList>
#include <QString>

/// The kinds of repair RepairTokens makes. Each can be left out on its own, so that a
/// measurement can tell what it brings.
enum class ETokenRule
{
    None = 0,
    JoinBlanks = 0x1,  ///< blanks read into web addresses, e-mail addresses and paths
    AddressDots = 0x2, ///< a comma read for the dot of a host name, a mark for the "@"
    Digits = 0x4,      ///< letters read for digits in numbers, versions and hex values
    Letters = 0x8,     ///< digits read for letters in words ("fi1e", "c0de")
    Braces = 0x10,     ///< ")" or "if" read for a brace on a line of its own, in code
    Scripts = 0x20,    ///< Cyrillic letters read for Latin ones in a word, or the reverse
    Quotes = 0x40,     ///< typographic quotes read for the straight ones of code
    All = 0x7F,
};
Q_DECLARE_FLAGS(TokenRules, ETokenRule)
Q_DECLARE_OPERATORS_FOR_FLAGS(TokenRules)

/// The repaired text and, for each character of the original, its index in the repaired
/// one (-1 for a blank that went), so that marks on the original can follow.
struct STokenRepair
{
    QString text;
    QList<qsizetype> map;
};

/// Repairs the typical misreadings of screen text inside tokens such as addresses, paths,
/// numbers, versions and codes, where a single wrong character makes the text useless.
/// Lines and line ends stay as they are; a repair only ever drops a blank between two
/// parts of one address or path (or the doubled stroke of "Ctrl1+Z", or the "f" of an "if"
/// read for a lone "{"), or puts one character in the place of another. Where the
/// neighbours of a character do not decide it, it stays. isWord, when given, lets a digit
/// at the start or end of a word become a letter where that makes a known word ("al1").
STokenRepair RepairTokens(const QString& text, TokenRules rules = ETokenRule::All,
                          const WordCheck& isWord = {});
