#pragma once

#include "engine/CodeReader.h"
#include "engine/OcrEngine.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>

/// What a script asks the text of a reading in.
enum class EOutputFormat
{
    Text, ///< the text as it goes to the clipboard
    Tsv,  ///< one row per word with its box and confidence
    Json, ///< pages, their lines, the lines' words, and the codes, each with its box
};

/// "text", "tsv", "json"; false for anything else.
bool OutputFormatFromName(const QString& name, EOutputFormat* format);

/// One page read, as the formats for scripts give it.
struct SPageWords
{
    /// The file as given; page counts from 1.
    QString name;
    int page = 1;
    QSize size;
    /// The text as delivered (line breaks rewritten, codes first).
    QString text;
    /// The reading's own text, which the words' ranges point into.
    QString readText;
    QList<Ocr::SLayoutWord> words;
    QList<Ocr::SCode> codes;
};

/// The first row of the TSV format: the columns' names.
QByteArray TsvHeader();
/// The page's words, one row each: page, block, line, word (each counted from 1 within the
/// one before), left, top, width, height, confidence, text. Tabs and line ends in a word's
/// text become blanks.
QByteArray TsvRows(const SPageWords& page);
/// The page as a JSON object: name, page, width, height, text, lines (each with its block,
/// box, confidence, text and words) and codes (each with its format, text and box).
QJsonObject PageJson(const SPageWords& page);
