#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

/// Screen-like text pictures rendered at test time, and the measure that compares a
/// reading with the text that was drawn.
namespace Test {

struct STextStyle
{
    QString strFamily = QStringLiteral("DejaVu Sans");
    int nPixelSize = 13;
    QColor clrText = QColor(0x20, 0x20, 0x20);
    QColor clrBackground = Qt::white;
    /// Ground around the text, in logical pixels.
    int nMargin = 6;
    /// Device-pixel ratio: 2 draws the same logical size with twice the pixels.
    qreal dDevicePixelRatio = 1.0;
    bool bBold = false;

    static STextStyle Light(const QString& family, int pixelSize)
    {
        STextStyle style;
        style.strFamily = family;
        style.nPixelSize = pixelSize;
        return style;
    }
    /// A dark theme: light grey text on a near-black ground.
    static STextStyle Dark(const QString& family, int pixelSize)
    {
        STextStyle style = Light(family, pixelSize);
        style.clrText = QColor(0xd4, 0xd4, 0xd4);
        style.clrBackground = QColor(0x1e, 0x1e, 0x1e);
        return style;
    }
};

/// Draws the lines of text ("\n" between them) as a screen would, anti-aliased.
inline QImage RenderText(const QString& text, const STextStyle& style)
{
    QFont font(style.strFamily);
    font.setPixelSize(style.nPixelSize);
    font.setBold(style.bBold);
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(u'\n');
    int width = 1;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.lineSpacing();
    const QSize logical(width + 2 * style.nMargin,
                        int(lines.size()) * lineHeight + 2 * style.nMargin);

    QImage image(logical * style.dDevicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(style.dDevicePixelRatio);
    image.fill(style.clrBackground);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(style.clrText);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(style.nMargin, style.nMargin + i * lineHeight + metrics.ascent(),
                         lines.at(i));
    painter.end();
    return image;
}

/// Runs of white space become one blank: the layout of a reading is not its accuracy.
inline QString NormalizedText(const QString& text)
{
    return text.simplified();
}

/// Edit distance between the two texts, in characters.
inline int EditDistance(const QString& a, const QString& b)
{
    std::vector<int> previous(size_t(b.size()) + 1), current(size_t(b.size()) + 1);
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[size_t(j - 1)] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            current[size_t(j)] =
                std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[size_t(b.size())];
}

/// Character error rate of a reading: edits needed to reach the expected text, per
/// expected character, white space normalised on both sides.
inline double CharacterErrorRate(const QString& expected, const QString& actual)
{
    const QString want = NormalizedText(expected);
    const QString got = NormalizedText(actual);
    if (want.isEmpty())
        return got.isEmpty() ? 0.0 : 1.0;
    return double(EditDistance(want, got)) / double(want.size());
}

} // namespace Test
