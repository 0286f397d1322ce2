#pragma once

#include <QList>
#include <QString>

#include <functional>

/// What becomes of the line breaks of recognised text before it is shown or delivered.
enum class ELineBreaks
{
    Keep,       ///< lines as on the screen
    Paragraphs, ///< the lines of a paragraph joined with a blank; paragraphs apart
    Single,     ///< everything on one line, blanks collapsed
};

/// The setting's value ("keep", "paragraphs", "single") and back; anything else is Keep.
ELineBreaks LineBreaksFromSetting(const QString& value);
QString SettingOfLineBreaks(ELineBreaks mode);

/// The rewritten text and, for each character of the original, its index in the rewritten
/// one (-1 where it went), so that marks on the original can follow.
struct SLineBreakRewrite
{
    QString text;
    QList<qsizetype> map;
};

/// Tells whether the reading language knows a word ("Wortteil", "E-Mail").
using WordCheck = std::function<bool(const QString&)>;

/// Rewrites the line breaks of text. A word broken with a hyphen at a line end is joined
/// again where the dictionary knows the joined word, or, knowing neither form, where the
/// second part goes on in lower case; a hyphenated form the dictionary knows keeps its
/// hyphen. List items and lines after a colon keep their own line in Paragraphs. CR LF
/// and lone CR count as line ends.
SLineBreakRewrite RewriteLineBreaks(const QString& text, ELineBreaks mode,
                                    const WordCheck& isWord = {});
