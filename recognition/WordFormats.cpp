/*
 * Turns the words of one read page into the rows or the JSON object that scripts take in, and maps
 * a format's name to its value. Both writers walk the words once, in the order given, and begin a
 * new block or line when a word's number differs from that of the word before, so the words have
 * to arrive grouped by block and line. Blocks are counted afresh from 1, whatever numbers the
 * words carry.
 */
#include "recognition/WordFormats.h"

#include <QJsonArray>

#include <cmath>

namespace {

// QRect's right() is left + width - 1, so the width and height give the true extent without that
// offset.
QJsonObject BoxJson(const QRect& box)
{
    return {{QStringLiteral("left"), box.left()},
            {QStringLiteral("top"), box.top()},
            {QStringLiteral("width"), box.width()},
            {QStringLiteral("height"), box.height()}};
}

/// Confidences with two decimals: Tesseract's own precision, without float noise.
double Rounded(float confidence)
{
    // 96.534 becomes 9653.4, then 9653, then 96.53.
    return std::round(double(confidence) * 100.0) / 100.0;
}

// The end of the range is exclusive, and its indices fit readText only: in text, where codes come
// first, they would hit other characters.
QString WordText(const SPageWords& page, const Ocr::SLayoutWord& word)
{
    QString text = page.readText.mid(word.range.nStart, word.range.nEnd - word.range.nStart);
    for (QChar& c : text) {
        // Left in, one of these would split a TSV row or shift its columns.
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

} // namespace

// The names are case-sensitive. The target is written only on a match, so a caller's default
// survives a false; the pointer must not be null.
bool OutputFormatFromName(const QString& name, EOutputFormat* format)
{
    if (name == QStringLiteral("text"))
        *format = EOutputFormat::Text;
    else if (name == QStringLiteral("tsv"))
        *format = EOutputFormat::Tsv;
    else if (name == QStringLiteral("json"))
        *format = EOutputFormat::Json;
    else
        return false;
    return true;
}

QByteArray TsvHeader()
{
    return QByteArrayLiteral(
        "page\tblock\tline\tword\tleft\ttop\twidth\theight\tconfidence\ttext\n");
}

QByteArray TsvRows(const SPageWords& page)
{
    QByteArray rows;
    int block = -1, line = -1, blockNumber = 0, lineNumber = 0, wordNumber = 0;
    for (const Ocr::SLayoutWord& word : page.words) {
        if (word.nBlock != block) {
            block = word.nBlock;
            ++blockNumber;
            // Without this reset, a block whose first line has the number of the previous block's
            // last line would not start a line of its own.
            line = -1;
            lineNumber = 0;
        }
        if (word.nLine != line) {
            line = word.nLine;
            ++lineNumber;
            wordNumber = 0;
        }
        ++wordNumber;
        // The word's text is appended after the arg() chain, so a "%1" in it stays as it is.
        const QString row = QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\t")
                                .arg(page.page)
                                .arg(blockNumber)
                                .arg(lineNumber)
                                .arg(wordNumber)
                                .arg(word.box.left())
                                .arg(word.box.top())
                                .arg(word.box.width())
                                .arg(word.box.height())
                                .arg(Rounded(word.fConfidence)) +
                            WordText(page, word) + u'\n';
        rows += row.toUtf8();
    }
    return rows;
}

QJsonObject PageJson(const SPageWords& page)
{
    QJsonArray lines;
    QJsonArray words;
    QRect lineBox;
    QStringList lineTexts;
    double weighted = 0;
    qsizetype letters = 0;
    int block = 0, line = -1;
    // Does nothing while no word is collected, which covers the call made for the first word.
    const auto endLine = [&] {
        if (words.isEmpty())
            return;
        lines.append(QJsonObject{
            {QStringLiteral("block"), block},
            {QStringLiteral("box"), BoxJson(lineBox)},
            // Each word weighs as many letters as it has, as a stray mark should count less.
            {QStringLiteral("confidence"),
             letters > 0 ? std::round(weighted / letters * 100) / 100 : 0},
            {QStringLiteral("text"), lineTexts.join(u' ')},
            {QStringLiteral("words"), words}});
        words = QJsonArray();
        lineBox = QRect();
        lineTexts.clear();
        weighted = 0;
        letters = 0;
    };
    int blockNumber = -1, lastBlock = -1;
    for (const Ocr::SLayoutWord& word : page.words) {
        // This has to come before block is updated, as the finished line still needs its own block
        // number.
        if (word.nLine != line || word.nBlock != lastBlock)
            endLine();
        if (word.nBlock != lastBlock)
            ++blockNumber;
        lastBlock = word.nBlock;
        line = word.nLine;
        block = blockNumber + 1;
        const QString text = WordText(page, word);
        words.append(QJsonObject{{QStringLiteral("text"), text},
                                 {QStringLiteral("box"), BoxJson(word.box)},
                                 {QStringLiteral("confidence"), Rounded(word.fConfidence)}});
        lineBox |= word.box;
        lineTexts.append(text);
        // One letter at 50 and four at 90 give (50 + 360) / 5 = 82, not 70.
        weighted += double(word.fConfidence) * double(text.size());
        letters += text.size();
    }
    // The last line has no following word to close it.
    endLine();
    QJsonArray codes;
    for (const Ocr::SCode& code : page.codes)
        codes.append(QJsonObject{{QStringLiteral("format"), code.format},
                                 {QStringLiteral("text"), code.text},
                                 {QStringLiteral("box"), BoxJson(code.box)}});
    return {{QStringLiteral("name"), page.name},
            {QStringLiteral("page"), page.page},
            {QStringLiteral("width"), page.size.width()},
            {QStringLiteral("height"), page.size.height()},
            {QStringLiteral("text"), page.text},
            {QStringLiteral("lines"), lines},
            {QStringLiteral("codes"), codes}};
}
