/*
 * Builds the benchmark cases whose pictures imitate real screens: code editors, JPEG images, small
 * interface text, letters over photographs, chats, mails, double-resolution windows and
 * line-initial umlauts. Scene functions pair a reference text with a function that draws it, and
 * MakeConditionCases turns these scenes into the SCase entries that the benchmark reads. Drawing
 * is deferred until a case's picture function is called, so building the list stays cheap. The
 * subpixel group is different: its pictures come out of a map that PrepareConditionPictures fills,
 * so that call has to come before the first such picture is asked for. PrepareConditionPictures
 * starts the program again under other font settings, and RenderSubpixelPictures saves image files
 * that the parent loads by index. Both processes therefore depend on SubpixelScenes giving the
 * same list in the same order.
 */
#include "Conditions.h"

#include "support/WidgetGrab.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStatusBar>
#include <QSyntaxHighlighter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QHash>

#include <map>
#include <memory>
#include <vector>

namespace Bench {

namespace {

/// Where the photographs come from: Debian's mate-backgrounds.
const QString kPhotoFolder = QStringLiteral("/usr/share/backgrounds/mate/nature/");

// The size is set in pixels rather than points, so it does not depend on the screen's resolution,
// and QFont::pixelSize returns it again later. Overlay relies on that for the width of its
// outline, as a font set in points reports -1 there.
QFont Font(const QString& family, int pixelSize, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A set of colours that is initialised by position, so the order of the members matters to each
// brace list below. A member given as {} is an invalid QColor; the code editor and terminal themes
// leave the last three like that because their pictures use only text and ground.
struct STheme
{
    QColor clrText, clrGround, clrDim, clrLink, clrButton;
};

// Text, ground, dim text and button are greys with equal channels, and only the link colour is
// not. CountFringes counts any difference between channels as a trace of glyph rendering, so a
// tinted text or ground colour here would spoil its figures for the subpixel scenes.
const STheme kLight{QColor(0x20, 0x20, 0x20), Qt::white, QColor(0x6e, 0x6e, 0x6e),
                    QColor(0x1a, 0x5f, 0xb4), QColor(0xef, 0xef, 0xef)};
// The same rule holds as for the light theme: apart from the link colour, each entry has equal
// red, green and blue, as in 0xd4, 0xd4, 0xd4 for the text.
const STheme kDark{QColor(0xd4, 0xd4, 0xd4), QColor(0x1e, 0x1e, 0x1e), QColor(0x9a, 0x9a, 0x9a),
                   QColor(0x6c, 0xb6, 0xff), QColor(0x3a, 0x3a, 0x3a)};

// Returns a reference to one of the two constants above, so a caller may keep it for as long as it
// likes, as the mail scenes do while they put their HTML together.
const STheme& Theme(bool dark)
{
    return dark ? kDark : kLight;
}

// Works through the palette and not through a style sheet, so child widgets inherit the colours
// and fonts set on the widget stay in force. It can be called before or after children are added,
// because Qt passes palette changes on to them.
void ApplyTheme(QWidget* widget, const STheme& theme)
{
    QPalette palette = widget->palette();
    // Labels and plain windows paint their ground with Window, while editors and item views use
    // Base. Setting both to one colour lets the same function serve all widget kinds used here.
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        palette.setColor(role, theme.clrGround);
    // The three text roles follow the same split: WindowText for labels, Text for editors and item
    // views, ButtonText for buttons and, in common styles, header cells. One left out would keep
    // the desktop's own colour and could vanish on a dark ground.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, theme.clrText);
    // Alternate rows get the same ground as the others, so a view that paints striped rows still
    // shows a single ground colour.
    palette.setColor(QPalette::AlternateBase, theme.clrGround);
    palette.setColor(QPalette::Button, theme.clrButton);
    palette.setColor(QPalette::Link, theme.clrLink);
    widget->setPalette(palette);
    // A child widget such as a label does not fill its own ground by default. Filling it makes the
    // surface opaque, and an opaque ground is what subpixel glyph drawing needs.
    widget->setAutoFillBackground(true);
}

// Takes over the widget and destroys it when the function returns, after the picture has been
// taken. The result is an image by value, so nothing in it refers to the widget any more. The
// ratio is handed on, with 1.0 for an ordinary screen.
QImage GrabOwned(std::unique_ptr<QWidget> widget, qreal dpr = 1.0)
{
    return Test::Grab(widget.get(), dpr);
}

/// The picture as a JPEG of that quality shows it once decoded (4:2:0 chroma, as Qt writes).
QImage Jpeg(const QImage& picture, int quality)
{
    // The round trip happens in memory. QBuffer writes straight into the byte array, so the data
    // is complete as soon as save returns and can be decoded without closing the buffer first.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", quality);
    // The decoder may choose another pixel format, for example an 8-bit one for a grey JPEG.
    // Converting to RGB32 gives the caller one format whatever the picture held.
    QImage decoded = QImage::fromData(bytes, "JPG").convertToFormat(QImage::Format_RGB32);
    // A JPEG file does not carry Qt's device pixel ratio, so the decoded image would come back
    // with ratio 1. Copying it from the source keeps the logical size of a high-resolution
    // picture.
    decoded.setDevicePixelRatio(picture.devicePixelRatio());
    return decoded;
}

// ---- Widgets -----------------------------------------------------------------------------

std::unique_ptr<QLabel> Label(const QString& text, const QFont& font, const STheme& theme,
                              Qt::TextFormat format = Qt::PlainText, int margin = 8)
{
    // Plain text is the default format, so signs such as < or & in a text are shown as they stand.
    // Callers that pass HTML have to ask for Qt::RichText, otherwise the tags themselves would
    // appear in the picture.
    auto label = std::make_unique<QLabel>(text);
    label->setTextFormat(format);
    label->setFont(font);
    ApplyTheme(label.get(), theme);
    label->setContentsMargins(margin, margin, margin, margin);
    // This comes last because the size hint depends on the text format, the font and the margins
    // set above. Taken earlier, it would describe another layout and the text could be cut off.
    label->setFixedSize(label->sizeHint());
    return label;
}

/// A plain-text editor as used for notes, logs and terminals: no frame, no scroll bars.
std::unique_ptr<QPlainTextEdit> PlainEditor(const QString& text, const QFont& font,
                                            const STheme& theme)
{
    // The widget gets exactly the room its text needs. Wrapping is off, so one line of the text is
    // one line on the screen, and the height can be worked out from the number of line breaks
    // alone.
    auto edit = std::make_unique<QPlainTextEdit>(text);
    edit->setFont(font);
    ApplyTheme(edit.get(), theme);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The widest line decides the width. Splitting always yields at least one entry, even for an
    // empty text, so the height computed below never drops to the bare margins.
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(u'\n');
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int margin = int(edit->document()->documentMargin());
    // Allows 24 spare pixels beside the widest line, and one extra pixel for each line plus 8 at
    // the bottom. With 3 lines, a line spacing of 16 and a document margin of 4 the height is 3 *
    // 17 + 2 * 4 + 8 = 67. Too small a size would scroll or clip the text, and the reference would
    // then hold more than the picture.
    edit->setFixedSize(width + 2 * margin + 24,
                       int(lines.size()) * (metrics.lineSpacing() + 1) + 2 * margin + 8);
    return edit;
}

// ---- Code editor -------------------------------------------------------------------------

struct SCodeTheme
{
    // Supplies the ordinary text and ground colour. The highlighter also looks at this ground to
    // decide whether keywords are bold.
    STheme base;
    // The order here is the order of the brace lists below: gutter first, then the band of the
    // current line, then the colours for the kinds of words. Two entries swapped in a list would
    // still compile, since all of them are QColor.
    QColor clrGutterText, clrGutterGround, clrCurrentLine, clrKeyword, clrType, clrString,
        clrComment, clrNumber, clrFunction;
};

// Light and dark editor colours in the manner of common editor themes, and a low-contrast
// pair whose comments are barely darker than the ground.
const SCodeTheme kCodeLight{{Qt::black, Qt::white, {}, {}, {}}, QColor(0x23, 0x78, 0x93),
                            QColor(0xf5, 0xf5, 0xf5),           QColor(0xee, 0xf4, 0xfc),
                            QColor(0x00, 0x00, 0xff),           QColor(0x26, 0x7f, 0x99),
                            QColor(0xa3, 0x15, 0x15),           QColor(0x00, 0x80, 0x00),
                            QColor(0x09, 0x86, 0x58),           QColor(0x79, 0x5e, 0x26)};
// The gutter ground equals the editor ground, so in this theme the line numbers stand apart only
// through their greyer colour and not through a strip of their own.
const SCodeTheme kCodeDark{{QColor(0xd4, 0xd4, 0xd4), QColor(0x1e, 0x1e, 0x1e), {}, {}, {}},
                           QColor(0x85, 0x85, 0x85),
                           QColor(0x1e, 0x1e, 0x1e),
                           QColor(0x2a, 0x2d, 0x2e),
                           QColor(0x56, 0x9c, 0xd6),
                           QColor(0x4e, 0xc9, 0xb0),
                           QColor(0xce, 0x91, 0x78),
                           QColor(0x6a, 0x99, 0x55),
                           QColor(0xb5, 0xce, 0xa8),
                           QColor(0xdc, 0xdc, 0xaa)};
// Gutter and current-line band share one colour, and comments share theirs with the line numbers.
// The ground is not pure white, so the highlighter draws keywords in normal weight here.
const SCodeTheme kCodeSolarLight{{QColor(0x65, 0x7b, 0x83), QColor(0xfd, 0xf6, 0xe3), {}, {}, {}},
                                 QColor(0x93, 0xa1, 0xa1),
                                 QColor(0xee, 0xe8, 0xd5),
                                 QColor(0xee, 0xe8, 0xd5),
                                 QColor(0x85, 0x99, 0x00),
                                 QColor(0xb5, 0x89, 0x00),
                                 QColor(0x2a, 0xa1, 0x98),
                                 QColor(0x93, 0xa1, 0xa1),
                                 QColor(0xd3, 0x36, 0x82),
                                 QColor(0x26, 0x8b, 0xd2)};
// Uses the same five accent colours as the light variant for keywords, types, strings, numbers and
// functions. Text, grounds and comments differ, and comments again match the line numbers.
const SCodeTheme kCodeSolarDark{{QColor(0x83, 0x94, 0x96), QColor(0x00, 0x2b, 0x36), {}, {}, {}},
                                QColor(0x58, 0x6e, 0x75),
                                QColor(0x07, 0x36, 0x42),
                                QColor(0x07, 0x36, 0x42),
                                QColor(0x85, 0x99, 0x00),
                                QColor(0xb5, 0x89, 0x00),
                                QColor(0x2a, 0xa1, 0x98),
                                QColor(0x58, 0x6e, 0x75),
                                QColor(0xd3, 0x36, 0x82),
                                QColor(0x26, 0x8b, 0xd2)};

struct SSyntax
{
    // Both lists go into a pattern as they are, without escaping, so entries must be plain words
    // free of characters with a meaning in regular expressions. The list of types may be empty;
    // the highlighter then leaves that rule out.
    QStringList keywords, types;
    /// Pattern of a comment to the end of the line.
    QString strComment;
};

// Colours a document line by line from an ordered list of patterns. The constructor prepares the
// rules once, and the base class calls highlightBlock for each text block that needs formatting.
// It serves to vary colours and weights in a picture and knows nothing of a language's grammar
// beyond the given words and the comment pattern.
class CHighlighter : public QSyntaxHighlighter
{
public:
    // The document becomes the highlighter's parent through the base constructor, which matters
    // for the order of destruction in CodePicture. The syntax and theme are only read here, since
    // the finished rules hold all that is needed later, so neither has to outlive this call.
    CHighlighter(QTextDocument* document, const SSyntax& syntax, const SCodeTheme& theme)
        : QSyntaxHighlighter(document)
    {
        // Builds one character format. Weight is set only when bold is asked for, so other rules
        // leave the weight of the editor's font as it is.
        const auto makeFormat = [](const QColor& colour, bool bold = false, bool italic = false) {
            QTextCharFormat f;
            f.setForeground(colour);
            if (bold)
                f.setFontWeight(QFont::Bold);
            f.setFontItalic(italic);
            return f;
        };
        // Joins the words into one alternation between word boundaries, for example
        // \b(?:def|return|for)\b. The boundaries keep a short word from matching inside a longer
        // one, such as "for" in "format", and the group makes them apply to each word rather than
        // just the first and last.
        const auto words = [](const QStringList& list) {
            return QStringLiteral("\\b(?:%1)\\b").arg(list.join(u'|'));
        };
        // Later rules paint over earlier ones: a keyword inside a string is string.
        m_rules.push_back({QRegularExpression(QStringLiteral("\\b[A-Za-z_]\\w*(?=\\()")),
                           makeFormat(theme.clrFunction)});
        // Keywords come after the rule for function names, so a keyword directly followed by a
        // bracket is still shown as a keyword. The comparison yields bold for the theme with a
        // pure white ground; the dark and the two solarized themes get normal weight.
        m_rules.push_back({QRegularExpression(words(syntax.keywords)),
                           makeFormat(theme.clrKeyword, theme.base.clrGround == Qt::white)});
        // An empty list would make a pattern that matches nothing but empty places between words,
        // so the rule is skipped. Coming after the function rule, it also decides words that fit
        // both: dict( in the Python snippet takes the type colour.
        if (!syntax.types.isEmpty())
            m_rules.push_back({QRegularExpression(words(syntax.types)), makeFormat(theme.clrType)});
        // Matches whole numbers and simple decimals such as 25 or 3.5. The leading boundary keeps
        // digits inside a word out, so the 16 in u16 is not coloured as a number.
        m_rules.push_back({QRegularExpression(QStringLiteral("\\b\\d+(?:\\.\\d+)?\\b")),
                           makeFormat(theme.clrNumber)});
        // A string runs from a quote to the next one of the same kind within one line. A line of
        // the form """text""" therefore matches as "", then "text", then "", and is coloured
        // throughout even though triple quotes have no rule of their own.
        m_rules.push_back({QRegularExpression(QStringLiteral("\"[^\"]*\"|'[^']*'|`[^`]*`")),
                           makeFormat(theme.clrString)});
        // This rule stands last because it must win inside a comment. In "# at least 3 keys" the
        // number rule first colours the 3, and this one then paints over it together with the rest
        // of the line.
        m_rules.push_back(
            {QRegularExpression(syntax.strComment), makeFormat(theme.clrComment, false, true)});
    }

protected:
    // Receives one line at a time and keeps no state between lines, so the result for a line
    // depends on that line alone. That suits the snippets, in which no comment runs over a line
    // end.
    void highlightBlock(const QString& text) override
    {
        // Each call of setFormat replaces the format of its range, which is why going through the
        // rules in their stored order settles overlaps in favour of the later rule.
        for (const SRule& rule : m_rules) {
            QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
            while (matches.hasNext()) {
                const QRegularExpressionMatch match = matches.next();
                setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
            }
        }
    }

private:
    struct SRule
    {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    std::vector<SRule> m_rules;
};

// The gutter keeps a pointer to the editor and the editor creates the gutter, so one of them must
// be known by name only at first. The gutter's member functions follow below the editor class,
// where its definition is complete.
class CCodeEditor;

// A child widget that owns the strip for the line numbers but does no drawing itself. It passes
// its paint event to the editor, because the block geometry needed for the numbers is reachable
// only through protected members of QPlainTextEdit.
class CGutter : public QWidget
{
public:
    explicit CGutter(CCodeEditor* editor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Also the parent widget, so the editor owns the gutter and outlives its use of this pointer.
    CCodeEditor* m_pEditor;
};

/// An editor with line numbers right-aligned in a gutter of their own colour, the current
/// line's band drawn across the text.
class CCodeEditor : public QPlainTextEdit
{
public:
    // Line numbers start at firstLine, while currentLine counts blocks from 0 and is negative for
    // no band. With firstLine 41 and currentLine 3 the band lies on the line numbered 44. The
    // theme is copied, so the caller's object may go away.
    CCodeEditor(const QString& code, const QFont& textFont, const SCodeTheme& theme, int firstLine,
                int currentLine)
        : QPlainTextEdit(code), m_theme(theme), m_nFirstLine(firstLine)
    {
        // The font has to be in place before GutterWidth is called further down, because that
        // width is measured with the editor's own font metrics.
        setFont(textFont);
        ApplyTheme(this, theme.base);
        setFrameShape(QFrame::NoFrame);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Created before the margins and the size are set, as resizeEvent uses the pointer without
        // testing it. The editor is the parent and deletes the gutter together with itself.
        m_pGutter = new CGutter(this);
        // Moves the text area to the right by the width of the gutter. The strip set free lies
        // outside the viewport, so text and numbers cannot overlap.
        setViewportMargins(GutterWidth(), 0, 0, 0);
        if (currentLine >= 0) {
            QTextEdit::ExtraSelection selection;
            selection.format.setBackground(theme.clrCurrentLine);
            // The cursor selects no characters, so without this property there would be nothing to
            // paint. With it the background runs over the whole width of the text area, on an
            // empty line as well.
            selection.format.setProperty(QTextFormat::FullWidthSelection, true);
            selection.cursor = QTextCursor(document()->findBlockByNumber(currentLine));
            setExtraSelections({selection});
        }
        // Sized like PlainEditor, so that the complete snippet is visible without scrolling. A
        // line scrolled out of view would still be in the reference text with its number.
        const QFontMetrics metrics(textFont);
        int width = 0;
        const QStringList lines = code.split(u'\n');
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        const int margin = int(document()->documentMargin());
        // The gutter is added on top of the text width, since the viewport margin takes that much
        // away from the text area. The other allowances are the same as in PlainEditor: 24 pixels
        // beside the widest line, one more for each line and 8 below.
        setFixedSize(GutterWidth() + width + 2 * margin + 24,
                     int(lines.size()) * (metrics.lineSpacing() + 1) + 2 * margin + 8);
    }

    // Makes room for the highest number, not the first. A snippet of 8 lines starting at 7 ends at
    // 7 + 8 - 1 = 14, so two digits are reserved; with digits 8 pixels wide that gives 10 + 2 * 8
    // + 14 = 40. The 10 lies to the left of the numbers, and the 14 is the gap to the text that
    // PaintGutter keeps free.
    int GutterWidth() const
    {
        const int last = m_nFirstLine + blockCount() - 1;
        return 10 + fontMetrics().horizontalAdvance(u'9') * int(QString::number(last).size()) + 14;
    }

    // Draws on the gutter, not on the editor, so it must be called only while the gutter handles a
    // paint event; Qt does not allow painting on a widget at other times. The one caller is
    // CGutter::paintEvent.
    void PaintGutter(QPaintEvent* event)
    {
        QPainter painter(m_pGutter);
        painter.fillRect(event->rect(), m_theme.clrGutterGround);
        painter.setPen(m_theme.clrGutterText);
        QTextBlock block = firstVisibleBlock();
        // Moves the block from document to viewport coordinates. The result can be used unchanged
        // in the gutter, because resizeEvent puts the gutter's upper edge at the same height as
        // the viewport, whose top margin is 0.
        int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
        // Walks down block by block and stops at the first one that starts below the area to be
        // repainted, or at the end of the document. Blocks above that area are passed over without
        // drawing, but their heights still count for the position of the next.
        while (block.isValid() && top <= event->rect().bottom()) {
            const int bottom = top + qRound(blockBoundingRect(block).height());
            if (block.isVisible() && bottom >= event->rect().top())
                painter.drawText(0, top, m_pGutter->width() - 14, fontMetrics().height(),
                                 Qt::AlignRight,
                                 QString::number(m_nFirstLine + block.blockNumber()));
            // The next block begins where this one ends, so its position follows from adding up
            // heights and needs no new query. Both lines run for hidden blocks too, otherwise the
            // loop would not get past them.
            block = block.next();
            top = bottom;
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The base class lays out its viewport first. The gutter is in no layout, so it is placed
        // by hand on every size change; without this it would keep a default size and show few or
        // none of the numbers.
        QPlainTextEdit::resizeEvent(event);
        // The contents rectangle excludes a frame. The constructor switches the frame off, but
        // taking the rectangle keeps the gutter in line with the viewport if one is ever drawn.
        const QRect area = contentsRect();
        m_pGutter->setGeometry(area.left(), area.top(), GutterWidth(), area.height());
    }

private:
    SCodeTheme m_theme;
    // The number shown beside block 0. PaintGutter adds the block number to it, and NumberedLines
    // must be given the same value for the reference to agree with the picture.
    int m_nFirstLine;
    CGutter* m_pGutter = nullptr;
};

CGutter::CGutter(CCodeEditor* editor) : QWidget(editor), m_pEditor(editor) {}

void CGutter::paintEvent(QPaintEvent* event)
{
    m_pEditor->PaintGutter(event);
}

/// The lines as a user selecting the editor region gets them: each with its number.
QString NumberedLines(const QString& code, int firstLine)
{
    QStringList lines = code.split(u'\n');
    // A single blank goes between number and line, and the line's own indentation stays: a line
    // indented by four blanks has five after its number. The line is filled in after the number,
    // so a percent sign in the code is not taken for a placeholder.
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i] = QStringLiteral("%1 %2").arg(firstLine + i).arg(lines.at(i));
    return lines.join(u'\n');
}

// ---- Text over busy grounds ----------------------------------------------------------------

/// A stretch of one of the photographs: scaled to the given width, then cut at the fraction
/// (fx, fy) of what is left over. Empty when the photograph is not installed.
QImage Photo(const QString& file, int scaledWidth, QSize size, double fx, double fy)
{
    // A file that cannot be read gives a null image, which is passed on as an empty result.
    // BusyScenes tests for it before it draws.
    QImage photo(kPhotoFolder + file);
    if (photo.isNull())
        return {};
    // Scaling keeps the proportions, so the height follows from the photograph. Both sides must
    // come out at least as large as the wanted cut for the cut to be filled completely.
    photo = photo.scaledToWidth(scaledWidth, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
    // Spreads the leftover width by the fraction: with a scaled width of 1000, a cut of 600 and fx
    // 0.5 the cut starts at (1000 - 600) * 0.5 = 200. A fraction of 0 takes the left or upper
    // edge, 1 the opposite one. Fixed fractions give the same stretch on each run, which keeps
    // results comparable.
    const int x = int((photo.width() - size.width()) * fx);
    const int y = int((photo.height() - size.height()) * fy);
    return photo.copy(QRect(QPoint(x, y), size));
}

// One line of text with its own font, so that a title and the lines below it can be part of one
// picture. Lists of these are kept in reading order, because JoinedText turns the same list into
// the reference.
struct SOverlayLine
{
    QString strText;
    QFont font;
    /// Baseline; x is the left edge, or the centre when centred.
    QPoint point;
};

// How letters are set off from the picture; one choice applies to the whole call of Overlay.
// Shadow and Box add something beneath the usual text, while Outline draws the letters as a filled
// path in place of the usual text.
enum class EEffect
{
    Plain,
    Shadow,
    Outline,
    Box
};

/// Lines drawn with QPainter over the picture: plain, with a soft drop shadow (a few
/// translucent copies, as slide and banner tools draw it), with a dark outline (as video
/// players draw captions: the glyph outline stroked, then filled) or on a translucent dark
/// box (the other common caption style).
void Overlay(QImage* picture, const QList<SOverlayLine>& lines, const QColor& colour,
             EEffect effect, bool centred)
{
    // Paints straight into the caller's picture, which must not be null. The painter ends when the
    // function returns, so the caller can then hand the image on.
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const SOverlayLine& line : lines) {
        QPoint at = line.point;
        if (centred)
            at.rx() -= QFontMetrics(line.font).horizontalAdvance(line.strText) / 2;
        painter.setFont(line.font);
        if (effect == EEffect::Box) {
            // Leaves 8 pixels at both sides and 3 above and below the font's full height. For a
            // baseline at 88, an ascent of 19 and a descent of 5 the box starts at 88 - 19 - 3 =
            // 66 and is 19 + 5 + 6 = 30 high. It is filled before the text, which would otherwise
            // be dimmed by it.
            const QFontMetrics metrics(line.font);
            const QRect box(at.x() - 8, at.y() - metrics.ascent() - 3,
                            metrics.horizontalAdvance(line.strText) + 16,
                            metrics.ascent() + metrics.descent() + 6);
            painter.fillRect(box, QColor(0, 0, 0, 150));
        }
        if (effect == EEffect::Shadow) {
            // Three copies at slightly different offsets overlap in part. Each has an opacity of
            // 90 out of 255, so the shadow is darkest where they coincide and fades at its rim.
            // They are drawn first, and the letters then lie on top.
            for (const QPoint offset : {QPoint(2, 2), QPoint(3, 3), QPoint(1, 2)}) {
                painter.setPen(QColor(0, 0, 0, 90));
                painter.drawText(at + offset, line.strText);
            }
        }
        if (effect == EEffect::Outline) {
            QPainterPath path;
            // addText takes the position as the baseline, just as drawText does, so outlined lines
            // sit where the other effects would put them.
            path.addText(at, line.font, line.strText);
            // The outline grows with the letters, at a ninth of the font size but no less than 2:
            // 24 pixels give about 2.7, and 18 or fewer give 2. Round joins prevent spikes at
            // sharp corners of the glyphs.
            painter.strokePath(path,
                               QPen(QColor(0, 0, 0), std::max(2.0, line.font.pixelSize() / 9.0),
                                    Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // Half of the stroke falls inside the glyph. Filling afterwards covers that half, so
            // the letters keep their full weight and just the outer half remains as an outline.
            painter.fillPath(path, colour);
        } else {
            painter.setPen(colour);
            painter.drawText(at, line.strText);
        }
    }
}

// Gives the reference text for an overlay picture, one line for each entry in the order of the
// list. That order has to run from top to bottom as the lines are placed.
QString JoinedText(const QList<SOverlayLine>& lines)
{
    QStringList texts;
    for (const SOverlayLine& line : lines)
        texts.append(line.strText);
    return texts.join(u'\n');
}

// ---- Chat and mail -------------------------------------------------------------------------

struct SMessage
{
    // Name and body are escaped when ChatHtml puts them into the HTML, while the time is inserted
    // as it is and so must not contain characters with a meaning in HTML.
    QString strName, strTime, strBody;
    // An invalid colour, written {} in the lists below, means that the name takes the theme's
    // ordinary text colour.
    QColor clrName;
};

/// The body as rich text: addresses and links become anchors in the theme's link colour
/// (Qt colours anchors when it reads the HTML, from the application's palette, so a dark
/// view names its own).
QString LinkedHtml(const QString& body, const STheme& theme)
{
    // Escaping comes before the search for links; the other way round, the new anchors would be
    // escaped and shown as tags. A & in a link has become &amp; by then, which is right both in
    // the href and in the visible text.
    QString html = body.toHtmlEscaped();
    // A web link runs to the next white space, so it keeps its query part. A mail address ends
    // with its last domain label, and one in angle brackets stops before the escaped bracket. The
    // pattern is static so that it is compiled once for all messages.
    static const QRegularExpression links(
        QStringLiteral("(https?://[^\\s]+|[\\w.+-]+@[\\w-]+(?:\\.[\\w-]+)+)"));
    html.replace(
        links,
        QStringLiteral("<a href=\"\\1\" style=\"color:%1\">\\1</a>").arg(theme.clrLink.name()));
    return html;
}

/// A chat view's rich text: the sender's name in bold and its time in grey above each message.
QString ChatHtml(const QList<SMessage>& messages, int pixelSize, const STheme& theme,
                 QString* reference)
{
    // Builds the HTML and the reference text in the same loop, so both have the same messages in
    // the same order. The reference is handed back through the pointer, which must not be null.
    QString html;
    QStringList lines;
    for (const SMessage& message : messages) {
        // The placeholders are filled in three steps: the margin, then four strings at once, then
        // the body. With the body going in last, a percent sign in a link cannot be mistaken for
        // one of the placeholders. Half the font size is an integer division, so 13 gives a margin
        // of 6.
        html += QStringLiteral("<p style=\"margin-top:0px; margin-bottom:%1px\">"
                               "<b><span style=\"color:%2\">%3</span></b>&nbsp;&nbsp;"
                               "<span style=\"color:%4\">%5</span><br>%6</p>")
                    .arg(pixelSize / 2)
                    .arg(message.clrName.isValid() ? message.clrName.name() : theme.clrText.name(),
                         message.strName.toHtmlEscaped(), theme.clrDim.name(), message.strTime)
                    .arg(LinkedHtml(message.strBody, theme));
        // Mirrors the layout of the view: name and time share a line, and the body follows on the
        // next. The two fixed blanks drawn between name and time count as one blank in the
        // reference.
        lines.append(message.strName + u' ' + message.strTime);
        lines.append(message.strBody);
    }
    *reference = lines.join(u'\n');
    return html;
}

// ---- Scenes ----------------------------------------------------------------------------------

struct SScene
{
    // These go into the case name together with size and theme. For the subpixel group that name
    // is also the key to the stored picture, so two such scenes must differ in at least one of
    // those parts.
    QString strGroup, strDetail, strFamily;
    // The defaults describe a 13-pixel light scene in English. Scenes that differ have to say so,
    // since these values go into the case name and the language set.
    int nPixelSize = 13;
    bool bDark = false;
    QString strLanguages = QStringLiteral("eng");
    QString strText;
    // Called later and possibly more than once, so what it captures must not refer to locals of
    // the function that built the scene. Left empty, it makes the benchmark draw strText itself in
    // the case's style.
    std::function<QImage()> fnPicture;
};

// Puts group, family, size, theme and detail into one line, for instance "small DejaVu Sans 8px
// light status bar" behind the common prefix. AllScenes and PrepareConditionPictures both call it
// to find subpixel pictures, so it must depend on nothing but the scene.
QString CaseName(const SScene& scene)
{
    return QStringLiteral("%1%2 %3 %4px %5 %6")
        .arg(QLatin1String(kConditionPrefix), scene.strGroup, scene.strFamily)
        .arg(scene.nPixelSize)
        .arg(scene.bDark ? QStringLiteral("dark") : QStringLiteral("light"), scene.strDetail);
}

// A piece of code with its highlighting rules. The code has no line break at its end, because that
// would add an empty line with a number of its own to both the editor and the reference.
struct SSnippet
{
    QString strLanguage;
    SSyntax syntax;
    int nFirstLine;
    QString strCode;
};

// Returns the snippets in a fixed order. CodeScenes combines the entry at each index with the look
// at the same index, so a new snippet needs a look beside it, and a change in order gives snippets
// other themes and fonts.
QList<SSnippet> CodeSnippets()
{
    const SSyntax python{{QStringLiteral("def"), QStringLiteral("return"), QStringLiteral("for"),
                          QStringLiteral("in"), QStringLiteral("with"), QStringLiteral("as"),
                          QStringLiteral("or"), QStringLiteral("None"), QStringLiteral("if")},
                         {QStringLiteral("dict"), QStringLiteral("open")},
                         QStringLiteral("#.*$")};
    const SSyntax cpp{{QStringLiteral("const"), QStringLiteral("for"), QStringLiteral("return"),
                       QStringLiteral("if"), QStringLiteral("auto")},
                      {QStringLiteral("int"), QStringLiteral("QString"), QStringLiteral("bool")},
                      QStringLiteral("//.*$")};
    const SSyntax javaScript{{QStringLiteral("const"), QStringLiteral("async"),
                              QStringLiteral("function"), QStringLiteral("await"),
                              QStringLiteral("if"), QStringLiteral("throw"), QStringLiteral("new"),
                              QStringLiteral("return")},
                             {QStringLiteral("Error")},
                             QStringLiteral("//.*$")};
    // This language and two others below have an empty list of types, and the highlighter then
    // adds no rule for types.
    const SSyntax shell{{QStringLiteral("set"), QStringLiteral("for"), QStringLiteral("in"),
                         QStringLiteral("do"), QStringLiteral("done"), QStringLiteral("echo")},
                        {},
                        QStringLiteral("#.*$")};
    const SSyntax rust{{QStringLiteral("fn"), QStringLiteral("let"), QStringLiteral("if"),
                        QStringLiteral("return")},
                       {QStringLiteral("u16"), QStringLiteral("str"), QStringLiteral("String"),
                        QStringLiteral("Result"), QStringLiteral("Ok"), QStringLiteral("Err")},
                       QStringLiteral("//.*$")};
    const SSyntax sql{{QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"),
                       QStringLiteral("AND"), QStringLiteral("ORDER"), QStringLiteral("BY"),
                       QStringLiteral("DESC"), QStringLiteral("LIMIT")},
                      {},
                      QStringLiteral("--.*$")};
    const SSyntax json{{QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("null")},
                       {},
                       QStringLiteral("//.*$")};
    const SSyntax go{{QStringLiteral("func"), QStringLiteral("defer"), QStringLiteral("if"),
                      QStringLiteral("return")},
                     {QStringLiteral("error"), QStringLiteral("Server")},
                     QStringLiteral("//.*$")};
    // The first line numbers vary on purpose of coverage from one to three digits, so gutters of
    // different widths occur. The snippet starting at 7 passes from one digit to two within its
    // eight lines, which makes its first numbers stand right-aligned beneath a blank.
    return {
        {QStringLiteral("python"), python, 41,
         QStringLiteral("def load_settings(path, defaults=None):\n"
                        "    \"\"\"Read the settings file; missing keys keep defaults.\"\"\"\n"
                        "    result = dict(defaults or {})\n"
                        "    with open(path, encoding=\"utf-8\") as handle:\n"
                        "        for line in handle:\n"
                        "            key, _, value = line.partition(\"=\")\n"
                        "            result[key.strip()] = value.strip()\n"
                        "    return result  # at least 3 keys")},
        {QStringLiteral("cpp"), cpp, 118,
         QStringLiteral("int CountWords(const QString& text)\n"
                        "{\n"
                        "    // Runs of blanks count once; an empty text has no words.\n"
                        "    int count = 0;\n"
                        "    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))\n"
                        "        count += word.size() > 1 ? 1 : 0;\n"
                        "    return count;\n"
                        "}")},
        {QStringLiteral("javascript"), javaScript, 7,
         QStringLiteral("const limit = 25;\n"
                        "async function fetchPage(url, page = 1) {\n"
                        "  const response = await fetch(`${url}?page=${page}&limit=${limit}`);\n"
                        "  if (!response.ok) {\n"
                        "    throw new Error(\"Request failed: \" + response.status);\n"
                        "  }\n"
                        "  return response.json(); // { items: [], total: 0 }\n"
                        "}")},
        {QStringLiteral("shell"), shell, 1,
         QStringLiteral("#!/bin/sh\n"
                        "set -eu\n"
                        "for file in build/*.log; do\n"
                        "    grep -c \"error\" \"$file\" || echo \"no errors in $file\"\n"
                        "done\n"
                        "tar -czf logs-2024-03-14.tar.gz build/*.log")},
        {QStringLiteral("rust"), rust, 203,
         QStringLiteral("fn parse_port(text: &str) -> Result<u16, String> {\n"
                        "    let port: u16 = text.trim().parse().map_err(|e| e.to_string())?;\n"
                        "    if port < 1024 {\n"
                        "        return Err(String::from(\"ports below 1024 need root\"));\n"
                        "    }\n"
                        "    Ok(port)\n"
                        "}")},
        {QStringLiteral("sql"), sql, 12,
         QStringLiteral("SELECT name, email, created_at\n"
                        "FROM users\n"
                        "WHERE created_at >= '2024-01-01'\n"
                        "  AND status = 'active' -- not the test accounts\n"
                        "ORDER BY created_at DESC\n"
                        "LIMIT 50;")},
        {QStringLiteral("json"), json, 1,
         QStringLiteral("{\n"
                        "  \"name\": \"report-tool\",\n"
                        "  \"version\": \"2.4.1\",\n"
                        "  \"private\": true,\n"
                        "  \"scripts\": { \"build\": \"make html\", \"test\": \"pytest -q\" },\n"
                        "  \"timeout\": 300\n"
                        "}")},
        {QStringLiteral("go"), go, 57,
         QStringLiteral("func (s *Server) Close() error {\n"
                        "    s.mu.Lock()\n"
                        "    defer s.mu.Unlock()\n"
                        "    if s.closed {\n"
                        "        return errors.New(\"server already closed\")\n"
                        "    }\n"
                        "    s.closed = true\n"
                        "    return s.listener.Close()\n"
                        "}")},
    };
}

/// An editor look: font, colours and the line whose band is drawn (-1: none).
struct SCodeLook
{
    QString strFamily;
    int nPixelSize;
    // Decides the colours that are drawn. The name and the dark flag after it go into the case
    // name only, so they have to be kept in step with this theme by hand.
    SCodeTheme theme;
    QString strThemeName;
    bool bDark;
    int nCurrentLine;
};

// Draws one snippet in one look. Editor and highlighter live on the stack for the length of this
// call, so each call starts from a fresh document.
QImage CodePicture(const SSnippet& snippet, const SCodeLook& look)
{
    CCodeEditor editor(snippet.strCode, Font(look.strFamily, look.nPixelSize), look.theme,
                       snippet.nFirstLine, look.nCurrentLine);
    // Must be declared after the editor. The highlighter is a child of the editor's document, and
    // locals are destroyed in reverse order, so it goes first and detaches itself. In the other
    // order the document would try to delete an object on the stack.
    CHighlighter highlighter(editor.document(), snippet.syntax, look.theme);
    return Test::Grab(&editor);
}

QList<SScene> CodeScenes()
{
    const QList<SSnippet> snippets = CodeSnippets();
    // Must hold at least as many looks as there are snippets, since the loop below takes them by
    // the same index; both lists have eight entries. The last number of a look counts from 0, so
    // the 3 in the first look marks the line numbered 41 + 3 = 44.
    const QList<SCodeLook> looks = {
        {QStringLiteral("DejaVu Sans Mono"), 13, kCodeLight, QStringLiteral("light"), false, 3},
        {QStringLiteral("Liberation Mono"), 13, kCodeDark, QStringLiteral("dark"), true, 4},
        {QStringLiteral("Nimbus Mono PS"), 14, kCodeLight, QStringLiteral("light"), false, -1},
        {QStringLiteral("DejaVu Sans Mono"), 12, kCodeSolarDark, QStringLiteral("solarized"), true,
         2},
        {QStringLiteral("Liberation Mono"), 14, kCodeSolarLight, QStringLiteral("solarized"), false,
         -1},
        {QStringLiteral("DejaVu Sans Mono"), 15, kCodeDark, QStringLiteral("dark"), true, 0},
        {QStringLiteral("Liberation Mono"), 12, kCodeLight, QStringLiteral("light"), false, -1},
        {QStringLiteral("Nimbus Mono PS"), 13, kCodeDark, QStringLiteral("dark"), true, 5},
    };
    QList<SScene> scenes;
    for (qsizetype i = 0; i < snippets.size(); ++i) {
        const SSnippet& snippet = snippets.at(i);
        const SCodeLook& look = looks.at(i);
        SScene scene;
        scene.strGroup = QStringLiteral("code");
        // Both solarized variants carry the same theme name, and this puts it before the language,
        // as in "solarized shell". The other themes are already told apart by the light or dark in
        // the case name.
        scene.strDetail = look.strThemeName == QStringLiteral("solarized")
                              ? QStringLiteral("solarized ") + snippet.strLanguage
                              : snippet.strLanguage;
        scene.strFamily = look.strFamily;
        scene.nPixelSize = look.nPixelSize;
        scene.bDark = look.bDark;
        // The line numbers are part of the picture, so the reference contains them as well. Gutter
        // and reference use the same first line.
        scene.strText = NumberedLines(snippet.strCode, snippet.nFirstLine);
        // Snippet and look are copied into the function, as the lists they come from are gone by
        // the time the picture is drawn.
        scene.fnPicture = [snippet, look] { return CodePicture(snippet, look); };
        scenes.append(scene);
    }
    return scenes;
}

QList<SScene> JpegScenes()
{
    QList<SScene> scenes;
    // Adds a plain paragraph that is drawn as usual and then sent through the JPEG encoder. The
    // lambda refers to the local list and is used only within this function, while the picture
    // function it stores copies its values.
    const auto paragraph = [&](const QString& family, int size, bool dark, int quality,
                               const QString& languages, const QString& text) {
        SScene scene;
        scene.strGroup = QStringLiteral("jpeg");
        scene.strDetail = QStringLiteral("q%1 paragraph").arg(quality);
        scene.strFamily = family;
        scene.nPixelSize = size;
        scene.bDark = dark;
        scene.strLanguages = languages;
        scene.strText = text;
        // Chosen here because the picture function needs a style of its own: it calls RenderText
        // itself so that it can compress the result, and the style of the finished case is not
        // used.
        const Test::STextStyle style =
            dark ? Test::STextStyle::Dark(family, size) : Test::STextStyle::Light(family, size);
        scene.fnPicture = [text, style, quality] {
            return Jpeg(Test::RenderText(text, style), quality);
        };
        scenes.append(scene);
    };
    paragraph(QStringLiteral("DejaVu Sans"), 13, false, 50, QStringLiteral("eng"),
              QStringLiteral("The backup of 1,284 files finished at 03:12. Two files were\n"
                             "skipped because they were open in another program; they will\n"
                             "be copied on the next run. Details are in backup.log."));
    paragraph(QStringLiteral("Liberation Serif"), 14, true, 60, QStringLiteral("deu+eng"),
              QStringLiteral("Ihr Abonnement läuft am 31. März ab. Verlängern Sie es jetzt,\n"
                             "damit Ihre Daten erhalten bleiben: 12 Monate für 59,00 Euro,\n"
                             "jederzeit kündbar. Fragen beantwortet der Kundendienst."));
    paragraph(QStringLiteral("Liberation Sans"), 12, false, 70, QStringLiteral("eng"),
              QStringLiteral("Sign-in from a new device: Firefox on Linux, Berlin, Germany.\n"
                             "If this was not you, change your password and review the\n"
                             "list of trusted devices under Settings > Security."));

    // A dialog with coloured buttons and a blue title bar: chroma subsampling smears
    // coloured letters more than black ones.
    {
        SScene scene;
        scene.strGroup = QStringLiteral("jpeg");
        scene.strDetail = QStringLiteral("q50 dialog");
        scene.strFamily = QStringLiteral("Nimbus Sans");
        scene.nPixelSize = 14;
        // The first three lines are used both for the labels and for the reference. The fourth is
        // the row of buttons, whose captions are written out again below, so a change to one of
        // them has to be made in both places.
        const QStringList lines = {QStringLiteral("Delete 3 items?"),
                                   QStringLiteral("They will be moved to the Trash and removed"),
                                   QStringLiteral("for good after 30 days."),
                                   QStringLiteral("Cancel Move to Trash")};
        scene.strText = lines.join(u'\n');
        scene.fnPicture = [lines] {
            const QFont font = Font(QStringLiteral("Nimbus Sans"), 14);
            QWidget dialog;
            ApplyTheme(&dialog, kLight);
            // Set on the dialog so that labels and buttons inherit it; the style sheets below
            // change weight, colours and padding but name no font size.
            dialog.setFont(font);
            auto* layout = new QVBoxLayout(&dialog);
            layout->setContentsMargins(0, 0, 0, 12);
            auto* title = new QLabel(lines.at(0));
            title->setStyleSheet(QStringLiteral(
                "background:#2f6fb3; color:white; font-weight:bold; padding:8px 14px;"));
            layout->addWidget(title);
            auto* body = new QLabel(lines.at(1) + u'\n' + lines.at(2));
            body->setContentsMargins(14, 6, 14, 6);
            layout->addWidget(body);
            auto* buttons = new QHBoxLayout;
            buttons->setContentsMargins(14, 0, 14, 0);
            buttons->addStretch();
            buttons->addWidget(new QPushButton(QStringLiteral("Cancel")));
            auto* remove = new QPushButton(QStringLiteral("Move to Trash"));
            remove->setStyleSheet(QStringLiteral(
                "background:#c62828; color:white; padding:5px 14px; border-radius:3px;"));
            buttons->addWidget(remove);
            layout->addLayout(buttons);
            dialog.adjustSize();
            // Fixes the size at what the layout asks for, after the last widget has been added.
            // The widgets created with new belong to the dialog through its layouts and go away
            // with it when the function returns.
            dialog.setFixedSize(dialog.sizeHint());
            return Jpeg(Test::Grab(&dialog), 50);
        };
        scenes.append(scene);
    }
    // A terminal: grey monospaced text on black, a green prompt.
    {
        SScene scene;
        scene.strGroup = QStringLiteral("jpeg");
        scene.strDetail = QStringLiteral("q60 terminal");
        scene.strFamily = QStringLiteral("Liberation Mono");
        scene.nPixelSize = 13;
        scene.bDark = true;
        const QStringList lines = {
            QStringLiteral("user@host:~/src$ make -j2"),
            QStringLiteral("gcc -O2 -c parser.c -o parser.o"),
            QStringLiteral("parser.c:88:14: warning: unused variable 'size'"),
            QStringLiteral("gcc -o tool main.o parser.o -lm"),
            QStringLiteral("user@host:~/src$ ./tool --check input.txt"),
            QStringLiteral("42 records read, 0 rejected")};
        scene.strText = lines.join(u'\n');
        scene.fnPicture = [lines] {
            QString html;
            for (const QString& line : lines) {
                // Splits a line after the prompt sign. In the first line the $ is at index 15, so
                // the first 16 characters become the green, bold part and the rest starts with the
                // blank. Lines of program output have no "$ ", get -1 and stay in the plain text
                // colour.
                const qsizetype prompt = line.indexOf(QStringLiteral("$ "));
                html += prompt > 0 ? QStringLiteral("<span style=\"color:#4caf50\"><b>%1</b></span>"
                                                    "%2<br>")
                                         .arg(line.left(prompt + 1).toHtmlEscaped(),
                                              line.mid(prompt + 1).toHtmlEscaped())
                                   : line.toHtmlEscaped() + QStringLiteral("<br>");
            }
            // Only text and ground are given, since the green of the prompt comes from the HTML.
            // The format white-space:pre used below keeps blanks as typed, which HTML would
            // otherwise run together.
            const STheme terminal{QColor(0xcc, 0xcc, 0xcc), QColor(0x0c, 0x0c, 0x0c), {}, {}, {}};
            return Jpeg(GrabOwned(Label(
                            QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(html),
                            Font(QStringLiteral("Liberation Mono"), 13), terminal, Qt::RichText)),
                        60);
        };
        scenes.append(scene);
    }
    paragraph(QStringLiteral("DejaVu Serif"), 16, true, 70, QStringLiteral("eng"),
              QStringLiteral("Chapter 4 explains how the index is rebuilt after a crash\n"
                             "and why the journal is kept for seven days."));
    // A dark chat with coloured names and links.
    {
        const QList<SMessage> messages = {
            {QStringLiteral("Sara Lind"), QStringLiteral("08:58"),
             QStringLiteral("Standup moved to 9:30, agenda: https://wiki.example.org/standup"),
             QColor(0xf4, 0x8f, 0xb1)},
            {QStringLiteral("Ben Adler"), QStringLiteral("09:01"),
             QStringLiteral("OK. Send questions to ben.adler@example.com"),
             QColor(0x81, 0xc7, 0x84)}};
        SScene scene;
        scene.strGroup = QStringLiteral("jpeg");
        scene.strDetail = QStringLiteral("q50 chat");
        scene.strFamily = QStringLiteral("DejaVu Sans");
        scene.nPixelSize = 13;
        scene.bDark = true;
        // Fills the reference text right away, while the scene is being built. Only the finished
        // HTML is kept for drawing later.
        const QString html = ChatHtml(messages, 13, kDark, &scene.strText);
        scene.fnPicture = [html] {
            return Jpeg(GrabOwned(Label(html, Font(QStringLiteral("DejaVu Sans"), 13), kDark,
                                        Qt::RichText, 10)),
                        50);
        };
        scenes.append(scene);
    }
    // A web article: a coloured heading, a grey date line, body text with a link.
    {
        const QStringList lines = {
            QStringLiteral("Cheaper trains from April"), QStringLiteral("Published 14 March 2024"),
            QStringLiteral("Regional tickets will cost 49 euros a month. Details and the"),
            QStringLiteral("list of lines: https://news.example.net/trains-49")};
        SScene scene;
        scene.strGroup = QStringLiteral("jpeg");
        scene.strDetail = QStringLiteral("q60 web page");
        scene.strFamily = QStringLiteral("Liberation Serif");
        scene.nPixelSize = 15;
        scene.strText = lines.join(u'\n');
        scene.fnPicture = [lines] {
            // The colours of heading and date line are written into the HTML, so they override the
            // palette. The four texts are filled in with a single call, which keeps a percent sign
            // in one of them from being read as a placeholder.
            const QString html =
                QStringLiteral("<p style=\"margin:0\"><span style=\"color:#a61b29; "
                               "font-size:22px; font-weight:bold\">%1</span></p>"
                               "<p style=\"margin-top:2px; margin-bottom:8px; color:#707070\">"
                               "%2</p><p style=\"margin:0\">%3<br>%4</p>")
                    .arg(lines.at(0), lines.at(1), lines.at(2), LinkedHtml(lines.at(3), kLight));
            return Jpeg(GrabOwned(Label(html, Font(QStringLiteral("Liberation Serif"), 15), kLight,
                                        Qt::RichText, 12)),
                        60);
        };
        scenes.append(scene);
    }
    return scenes;
}

/// Scenes drawn with widgets, for the subpixel and HiDPI groups.
struct SWidgetScene
{
    QString strDetail, strFamily;
    int nPixelSize;
    bool bDark;
    QString strLanguages;
    QString strText;
    // Makes a new widget on each call and gives it away. A function is stored because a scene is
    // drawn in two processes under different font settings, and a widget cannot be shared between
    // them or reused after GrabOwned has destroyed it.
    std::function<std::unique_ptr<QWidget>()> fnWidget;
};

// Both the parent and the drawing process call this, and the index in the list names the picture
// file. The list must therefore not depend on anything that can differ between the two, such as
// their environment. Only grey text on grey grounds belongs here, because CountFringes takes any
// colour as coming from the glyphs.
QList<SWidgetScene> SubpixelScenes()
{
    QList<SWidgetScene> scenes;
    const auto label = [&](const QString& family, int size, bool dark, const QString& languages,
                           const QString& text) {
        // The return type is spelled out because Label returns a pointer to QLabel, while the
        // stored function has to return a pointer to QWidget. Copies are captured, as the
        // parameters end with this call.
        scenes.append({QStringLiteral("label"), family, size, dark, languages, text,
                       [=]() -> std::unique_ptr<QWidget> {
                           return Label(text, Font(family, size), Theme(dark));
                       }});
    };
    label(QStringLiteral("DejaVu Sans"), 12, false, QStringLiteral("eng"),
          QStringLiteral("Printing 4 of 12 pages on Office-Laser (A4, duplex).\n"
                         "The printer reports low toner; about 150 pages are left.\n"
                         "Cancel the job from the queue if the pages come out pale."));
    label(QStringLiteral("Liberation Serif"), 13, false, QStringLiteral("deu+eng"),
          QStringLiteral("Die Sitzung wurde nach 15 Minuten ohne Eingabe beendet.\n"
                         "Melden Sie sich erneut an; nicht gespeicherte Änderungen\n"
                         "finden Sie unter Entwürfe."));
    label(QStringLiteral("Liberation Sans"), 11, true, QStringLiteral("eng"),
          QStringLiteral("Update available: version 5.2.1 (48 MB).\n"
                         "Restart now to install it, or it will be installed\n"
                         "the next time you quit the application."));
    {
        const QString text =
            QStringLiteral("2024-03-14 10:42:07 INFO  server started on port 8080\n"
                           "2024-03-14 10:42:09 WARN  cache size below 64 MB\n"
                           "2024-03-14 10:43:15 ERROR timeout after 30 s: /api/v2/users");
        scenes.append({QStringLiteral("log"), QStringLiteral("DejaVu Sans Mono"), 13, true,
                       QStringLiteral("eng"), text, [=]() -> std::unique_ptr<QWidget> {
                           return PlainEditor(text, Font(QStringLiteral("DejaVu Sans Mono"), 13),
                                              kDark);
                       }});
    }
    {
        const QStringList items = {QStringLiteral("Documents"), QStringLiteral("Downloads"),
                                   QStringLiteral("invoice-march.pdf"),
                                   QStringLiteral("Holiday photos 2023"),
                                   QStringLiteral("notes.txt")};
        scenes.append({QStringLiteral("list"), QStringLiteral("Nimbus Sans"), 12, false,
                       QStringLiteral("eng"), items.join(u'\n'), [=]() -> std::unique_ptr<QWidget> {
                           auto list = std::make_unique<QListWidget>();
                           list->setFont(Font(QStringLiteral("Nimbus Sans"), 12));
                           ApplyTheme(list.get(), kLight);
                           list->addItems(items);
                           list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                           list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                           // Takes the height of the first row for all of them, which holds
                           // because they share one font and have no icons. Five rows of 16 pixels
                           // with a frame of 1 give 5 * 16 + 2 + 6 = 88. The list must not be
                           // empty, as there would be no first row to ask.
                           list->setFixedSize(list->sizeHintForColumn(0) + 40,
                                              list->sizeHintForRow(0) * int(items.size()) +
                                                  2 * list->frameWidth() + 6);
                           return list;
                       }});
    }
    label(QStringLiteral("DejaVu Serif"), 14, true, QStringLiteral("eng"),
          QStringLiteral("Night mode lowers the blue light of the screen\n"
                         "from 21:00 to 07:00. Change the hours in Display."));
    label(QStringLiteral("DejaVu Sans"), 10, false, QStringLiteral("eng"),
          QStringLiteral("Last synced 2 minutes ago (1,024 files, 3.7 GB).\n"
                         "Pause syncing while on a metered connection."));
    {
        const QString text = QStringLiteral("def area(width, height):\n"
                                            "    return width * height  # in square metres\n"
                                            "print(area(3.5, 12))");
        // Uses the plain editor without highlighting, although the text is code. Coloured words
        // would count as colour fringes in the check of the subpixel pictures.
        scenes.append({QStringLiteral("editor"), QStringLiteral("Liberation Mono"), 12, false,
                       QStringLiteral("eng"), text, [=]() -> std::unique_ptr<QWidget> {
                           return PlainEditor(text, Font(QStringLiteral("Liberation Mono"), 12),
                                              kLight);
                       }});
    }
    return scenes;
}

struct SStatusBar
{
    QString strFamily;
    int nPixelSize;
    bool bDark;
    QString strLeft;
    // Items for the right-hand side, from left to right. SmallScenes joins them behind the left
    // text in this order for the reference.
    QStringList permanent;
    // When not empty, it is applied over the theme's palette and decides the colours. It also
    // makes SmallScenes name the scene a blue status bar.
    QString strSheet;
};

QImage StatusBarPicture(const SStatusBar& bar)
{
    QStatusBar status;
    // The grip would draw a pattern in the corner that is not text and has no counterpart in the
    // reference.
    status.setSizeGripEnabled(false);
    ApplyTheme(&status, Theme(bar.bDark));
    if (!bar.strSheet.isEmpty())
        status.setStyleSheet(bar.strSheet);
    // Each label is given the font itself: a style sheet would set its own.
    const QFont font = Font(bar.strFamily, bar.nPixelSize);
    status.setFont(font);
    // Returns a bare pointer because the status bar takes over the label when it is added. The
    // font is captured by reference, which is fine as the lambda is used only while the font
    // exists.
    const auto label = [&font](const QString& text) {
        auto* item = new QLabel(text);
        item->setFont(font);
        return item;
    };
    status.addWidget(label(bar.strLeft));
    const QFontMetrics metrics(font);
    // The width is added up from the texts, as the bar itself would stretch to any size. A left
    // text of 40 pixels and items of 80 and 50 give 40 + 60 + 96 + 66 = 262. The 60 leaves a gap
    // between the left text and the group on the right.
    int width = metrics.horizontalAdvance(bar.strLeft) + 60;
    for (const QString& item : bar.permanent) {
        status.addPermanentWidget(label(item));
        width += metrics.horizontalAdvance(item) + 16;
    }
    status.setFixedSize(width, status.sizeHint().height());
    return Test::Grab(&status);
}

struct STable
{
    QString strFamily;
    int nPixelSize;
    bool bDark;
    QStringList header;
    // Each row needs at least as many cells as the header has entries, because TablePicture reads
    // one cell for every header column.
    QList<QStringList> rows;

    /// Row by row, cells separated by blanks.
    QString Text() const
    {
        // The header is the first line of the reference, as it is the topmost line of the picture.
        // A cell with several words is not marked off from its neighbours, since all are joined by
        // the same single blank.
        QStringList lines = {header.join(u' ')};
        for (const QStringList& row : rows)
            lines.append(row.join(u' '));
        return lines.join(u'\n');
    }
};

// Draws the table at exactly the size of its contents, so neither an empty border nor a hidden row
// remains. The ratio defaults to 1, and the double-resolution scene passes 2.
QImage TablePicture(const STable& table, qreal dpr = 1.0)
{
    const QFont font = Font(table.strFamily, table.nPixelSize);
    QTableWidget view(int(table.rows.size()), int(table.header.size()));
    view.setFont(font);
    view.horizontalHeader()->setFont(font);
    ApplyTheme(&view, Theme(table.bDark));
    view.setHorizontalHeaderLabels(table.header);
    // The vertical header would show row numbers, and these do not occur in the reference text.
    view.verticalHeader()->hide();
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        // The table takes over each new item and deletes it with itself.
        for (qsizetype c = 0; c < table.header.size(); ++c)
            view.setItem(int(r), int(c), new QTableWidgetItem(table.rows.at(r).at(c)));
    }
    // Compact rows as in file managers and system monitors.
    view.verticalHeader()->setMinimumSectionSize(1);
    // The minimum just above has to be lowered first, as a style's larger minimum would limit this
    // value for small fonts. A font 10 pixels high then gives rows of 16.
    view.verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    // Comes after the cells, the header labels and the fonts, since all of them have a part in the
    // column widths. The fixed size set next reads the resulting length.
    view.resizeColumnsToContents();
    view.setFixedSize(view.horizontalHeader()->length() + 2 * view.frameWidth(),
                      view.horizontalHeader()->sizeHint().height() +
                          view.verticalHeader()->length() + 2 * view.frameWidth());
    return Test::Grab(&view, dpr);
}

const STable kFilesTable{
    QStringLiteral("Liberation Sans"),
    8,
    false,
    {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Modified")},
    {{QStringLiteral("report-2024.pdf"), QStringLiteral("2.4 MB"), QStringLiteral("12.03.2024")},
     {QStringLiteral("budget.xlsx"), QStringLiteral("86 KB"), QStringLiteral("11.03.2024")},
     {QStringLiteral("logo.png"), QStringLiteral("412 KB"), QStringLiteral("02.02.2024")}}};
const STable kProcessTable{QStringLiteral("DejaVu Sans"),
                           9,
                           true,
                           {QStringLiteral("Process"), QStringLiteral("PID"), QStringLiteral("CPU"),
                            QStringLiteral("Memory")},
                           {{QStringLiteral("firefox"), QStringLiteral("2817"),
                             QStringLiteral("12.5%"), QStringLiteral("1.2 GB")},
                            {QStringLiteral("Xorg"), QStringLiteral("954"), QStringLiteral("3.1%"),
                             QStringLiteral("210 MB")},
                            {QStringLiteral("pulseaudio"), QStringLiteral("1320"),
                             QStringLiteral("0.4%"), QStringLiteral("18 MB")}}};
// Also used by HiDpiScenes, which copies it and replaces family, size and theme. Changing the
// cells here changes that scene too.
const STable kAccountTable{
    QStringLiteral("Nimbus Sans"),
    10,
    false,
    {QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Amount")},
    {{QStringLiteral("01.03.2024"), QStringLiteral("Rent March"), QStringLiteral("-850.00")},
     {QStringLiteral("04.03.2024"), QStringLiteral("Salary"), QStringLiteral("2,431.17")},
     {QStringLiteral("07.03.2024"), QStringLiteral("Grocery store #118"),
      QStringLiteral("-64.29")}}};
const STable kContactsTable{
    QStringLiteral("DejaVu Sans Condensed"),
    9,
    false,
    {QStringLiteral("Name"), QStringLiteral("Phone"), QStringLiteral("City")},
    {{QStringLiteral("Berg, Anna"), QStringLiteral("+49 30 5550142"), QStringLiteral("Berlin")},
     {QStringLiteral("Doe, Jonas"), QStringLiteral("+44 20 7946 0018"), QStringLiteral("London")},
     {QStringLiteral("Nair, Priya"), QStringLiteral("+1 415 555 0199"),
      QStringLiteral("San Francisco")}}};

// Interface text from 8 to 10 pixels: status bars first, then tables. Each scene copies its
// description into the picture function, so widget and reference text come from the same data.
QList<SScene> SmallScenes()
{
    QList<SScene> scenes;
    const QList<SStatusBar> bars = {
        {QStringLiteral("DejaVu Sans"),
         8,
         false,
         QStringLiteral("Ready"),
         {QStringLiteral("Ln 42, Col 17"), QStringLiteral("Spaces: 4"), QStringLiteral("UTF-8"),
          QStringLiteral("Python 3.11")},
         {}},
        {QStringLiteral("Liberation Sans"),
         9,
         true,
         QStringLiteral("12 items, 3 selected (4.2 MB)"),
         {QStringLiteral("Free space: 118 GB")},
         {}},
        {QStringLiteral("Nimbus Sans"),
         10,
         false,
         QStringLiteral("Saved at 10:42"),
         {QStringLiteral("Page 3 of 12"), QStringLiteral("Words: 1,284"),
          QStringLiteral("English (UK)"), QStringLiteral("120%")},
         {}},
        // White on a saturated blue, as some editors colour their status bar.
        {QStringLiteral("DejaVu Sans"),
         9,
         true,
         QStringLiteral("main* 2 errors 5 warnings"),
         {QStringLiteral("Ln 7, Col 1"), QStringLiteral("LF"), QStringLiteral("C++")},
         QStringLiteral("QStatusBar { background:#007acc; } QLabel { color:white; }")},
        {QStringLiteral("Liberation Sans"),
         8,
         true,
         QStringLiteral("Connected to imap.example.org"),
         {QStringLiteral("Unread: 37"), QStringLiteral("Total: 2,906")},
         {}},
        {QStringLiteral("DejaVu Sans Mono"),
         10,
         false,
         QStringLiteral("NORMAL notes.md"),
         {QStringLiteral("markdown"), QStringLiteral("utf-8"), QStringLiteral("64% 118:23")},
         {}},
    };
    for (const SStatusBar& bar : bars) {
        SScene scene;
        scene.strGroup = QStringLiteral("small");
        scene.strDetail = bar.strSheet.isEmpty() ? QStringLiteral("status bar")
                                                 : QStringLiteral("blue status bar");
        scene.strFamily = bar.strFamily;
        scene.nPixelSize = bar.nPixelSize;
        scene.bDark = bar.bDark;
        // Follows the bar from left to right, with the left text first and the permanent items
        // after it. The first bar gives "Ready Ln 42, Col 17 Spaces: 4 UTF-8 Python 3.11".
        scene.strText = (QStringList{bar.strLeft} + bar.permanent).join(u' ');
        scene.fnPicture = [bar] { return StatusBarPicture(bar); };
        scenes.append(scene);
    }
    for (const STable& table : {kFilesTable, kProcessTable, kAccountTable, kContactsTable}) {
        SScene scene;
        scene.strGroup = QStringLiteral("small");
        scene.strDetail = QStringLiteral("table");
        scene.strFamily = table.strFamily;
        scene.nPixelSize = table.nPixelSize;
        scene.bDark = table.bDark;
        scene.strText = table.Text();
        scene.fnPicture = [table] { return TablePicture(table); };
        scenes.append(scene);
    }
    return scenes;
}

// Text over gradients and photographs. The scenes differ in ground, effect and alignment, and one
// helper turns them into pictures by drawing the ground first and the lines over it.
QList<SScene> BusyScenes()
{
    QList<SScene> scenes;
    // The size goes into the case name and is that of the smaller lines, while a title in the same
    // picture may be larger: the first slide is listed with 20 although its title has 34. The
    // ground is passed as a function, so a photograph is loaded only when its case is drawn.
    const auto add = [&](const QString& detail, const QString& family, int size, bool dark,
                         const QList<SOverlayLine>& lines, const std::function<QImage()>& ground,
                         const QColor& colour, EEffect effect, bool centred) {
        SScene scene;
        scene.strGroup = QStringLiteral("busy");
        scene.strDetail = detail;
        scene.strFamily = family;
        scene.nPixelSize = size;
        scene.bDark = dark;
        scene.strText = JoinedText(lines);
        scene.fnPicture = [=] {
            QImage picture = ground();
            // A photograph that is not installed gives a null image, and QPainter cannot paint on
            // one. Returning it unchanged lets the case end with an empty picture, which
            // PrepareConditionPictures announces in its notes.
            if (picture.isNull())
                return picture;
            Overlay(&picture, lines, colour, effect, centred);
            return picture;
        };
        scenes.append(scene);
    };
    // Slides: a title and two points on a diagonal gradient.
    {
        const QString family = QStringLiteral("DejaVu Sans");
        // The points are baselines, so the title's letters reach up from y 70 and not down from
        // it. The line spacing is chosen by hand to suit the font sizes.
        const QList<SOverlayLine> lines = {
            {QStringLiteral("Quarterly Review 2024"), Font(family, 34, true), {40, 70}},
            {QStringLiteral("• Revenue up 12% over last year"), Font(family, 20), {40, 130}},
            {QStringLiteral("• Three new offices in Europe"), Font(family, 20), {40, 170}}};
        add(
            QStringLiteral("gradient slide"), family, 20, true, lines,
            [] {
                QImage picture(720, 210, QImage::Format_RGB32);
                QPainter painter(&picture);
                QLinearGradient gradient(0, 0, 720, 210);
                gradient.setColorAt(0, QColor(0x1f, 0x3b, 0x73));
                gradient.setColorAt(0.55, QColor(0x6a, 0x2c, 0x70));
                gradient.setColorAt(1, QColor(0xd8, 0x5a, 0x5e));
                painter.fillRect(picture.rect(), gradient);
                return picture;
            },
            Qt::white, EEffect::Plain, false);
    }
    {
        const QString family = QStringLiteral("Liberation Sans");
        const QList<SOverlayLine> lines = {
            {QStringLiteral("Migration Plan"), Font(family, 32, true), {48, 66}},
            {QStringLiteral("Phase 1: move the file servers by June"), Font(family, 19), {48, 120}},
            {QStringLiteral("Phase 2: switch off the old mail system"),
             Font(family, 19),
             {48, 156}}};
        add(
            QStringLiteral("gradient slide"), family, 19, false, lines,
            [] {
                QImage picture(700, 190, QImage::Format_RGB32);
                QPainter painter(&picture);
                QLinearGradient gradient(0, 0, 0, 190);
                gradient.setColorAt(0, Qt::white);
                gradient.setColorAt(1, QColor(0xb9, 0xd7, 0xf2));
                painter.fillRect(picture.rect(), gradient);
                // A curved band of colour behind the text, as slide templates have.
                QRadialGradient band(QPointF(640, 200), 420);
                // The band is centred near the lower right corner and fades from an opacity of 150
                // to none at a radius of 420. At the bottom it reaches left to about x 640 - 420 =
                // 220, so the beginnings of the lines at x 48 stand on the plain gradient and
                // their ends on the tinted part.
                band.setColorAt(0, QColor(0x2e, 0x86, 0xde, 150));
                band.setColorAt(0.6, QColor(0x2e, 0x86, 0xde, 40));
                band.setColorAt(1, QColor(0x2e, 0x86, 0xde, 0));
                painter.fillRect(picture.rect(), band);
                return picture;
            },
            QColor(0x1b, 0x2a, 0x41), EEffect::Plain, false);
    }
    // Banners: bold text with a drop shadow over a photograph.
    {
        const QString family = QStringLiteral("Liberation Sans");
        const QList<SOverlayLine> lines = {
            {QStringLiteral("Summer Sale"), Font(family, 40, true), {30, 70}},
            {QStringLiteral("30% off all plans until Sunday"), Font(family, 24, true), {30, 115}}};
        add(
            QStringLiteral("photo banner"), family, 24, false, lines,
            [] { return Photo(QStringLiteral("Dune.jpg"), 1000, QSize(560, 150), 0.05, 0.55); },
            Qt::white, EEffect::Shadow, false);
    }
    {
        const QString family = QStringLiteral("DejaVu Serif");
        const QList<SOverlayLine> lines = {
            {QStringLiteral("Storm warning for the coast"), Font(family, 28, true), {24, 56}},
            {QStringLiteral("Gusts up to 110 km/h expected after 18:00"),
             Font(family, 17),
             {24, 92}}};
        add(
            QStringLiteral("photo banner"), family, 17, true, lines,
            [] { return Photo(QStringLiteral("Storm.jpg"), 900, QSize(560, 120), 0.3, 0.25); },
            Qt::white, EEffect::Shadow, false);
    }
    // Video captions: white or yellow lines with a black outline near the bottom of a frame.
    {
        const QString family = QStringLiteral("Liberation Sans");
        // With centring on, x is the middle of the line: 320 in a cut 640 pixels wide. Changing
        // the width of the cut below means changing this value as well. The other centred scenes
        // use 300 in cuts of 600.
        const QList<SOverlayLine> lines = {
            {QStringLiteral("I told you the train leaves at ten."), Font(family, 24), {320, 120}},
            {QStringLiteral("We still have time to get there."), Font(family, 24), {320, 152}}};
        add(
            QStringLiteral("video caption"), family, 24, true, lines,
            [] { return Photo(QStringLiteral("Garden.jpg"), 900, QSize(640, 170), 0.6, 0.5); },
            Qt::white, EEffect::Outline, true);
    }
    {
        const QString family = QStringLiteral("DejaVu Sans");
        const QList<SOverlayLine> lines = {
            {QStringLiteral("Where did you put the keys?"), Font(family, 22), {300, 70}},
            {QStringLiteral("On the shelf next to the door."), Font(family, 22), {300, 102}}};
        add(
            QStringLiteral("video caption"), family, 22, true, lines,
            [] { return Photo(QStringLiteral("TwoWings.jpg"), 900, QSize(600, 120), 0.35, 0.7); },
            QColor(0xff, 0xe0, 0x3c), EEffect::Outline, true);
    }
    {
        const QString family = QStringLiteral("Nimbus Sans");
        const QList<SOverlayLine> lines = {
            {QStringLiteral("Fresh Herbs Market"), Font(family, 36, true), {300, 60}},
            {QStringLiteral("Every Saturday from 8 to 14 o'clock"),
             Font(family, 20, true),
             {300, 100}}};
        add(
            QStringLiteral("photo banner"), family, 20, false, lines,
            [] { return Photo(QStringLiteral("RainDrops.jpg"), 1000, QSize(600, 130), 0.5, 0.4); },
            Qt::white, EEffect::Shadow, true);
    }
    // Dark letters on a light, grainy photograph.
    {
        const QString family = QStringLiteral("Liberation Serif");
        const QList<SOverlayLine> lines = {
            {QStringLiteral("Handmade oak tables"), Font(family, 34, true), {28, 60}},
            {QStringLiteral("Delivered within 10 working days"), Font(family, 20), {28, 98}}};
        add(
            QStringLiteral("photo banner"), family, 20, false, lines,
            [] { return Photo(QStringLiteral("Wood.jpg"), 1000, QSize(520, 124), 0.4, 0.5); },
            QColor(0x3b, 0x24, 0x14), EEffect::Plain, false);
    }
    {
        const QString family = QStringLiteral("DejaVu Sans");
        // Both lines get a box of their own, sized to their text. The baselines are 30 pixels
        // apart, so the boxes of neighbouring lines come close together or touch, depending on the
        // font's height.
        const QList<SOverlayLine> lines = {
            {QStringLiteral("[thunder] Get inside, now!"), Font(family, 20), {300, 88}},
            {QStringLiteral("- Is the car locked?"), Font(family, 20), {300, 118}}};
        add(
            QStringLiteral("boxed caption"), family, 20, true, lines,
            [] { return Photo(QStringLiteral("Storm.jpg"), 900, QSize(600, 140), 0.5, 0.8); },
            Qt::white, EEffect::Box, true);
    }
    return scenes;
}

QList<SScene> ChatScenes()
{
    QList<SScene> scenes;
    // Builds the HTML at once, because ChatHtml also delivers the reference text, and keeps only
    // the drawing for later. Theme returns a reference to a constant, so calling it again inside
    // the picture function gives the same colours.
    const auto chat = [&](const QString& detail, const QString& family, int size, bool dark,
                          const QString& languages, const QList<SMessage>& messages) {
        SScene scene;
        scene.strGroup = QStringLiteral("chat");
        scene.strDetail = detail;
        scene.strFamily = family;
        scene.nPixelSize = size;
        scene.bDark = dark;
        scene.strLanguages = languages;
        const QString html = ChatHtml(messages, size, Theme(dark), &scene.strText);
        scene.fnPicture = [=] {
            return GrabOwned(Label(html, Font(family, size), Theme(dark), Qt::RichText, 10));
        };
        scenes.append(scene);
    };
    chat(QStringLiteral("chat"), QStringLiteral("DejaVu Sans"), 13, false, QStringLiteral("eng"),
         {{QStringLiteral("Anna Berg"),
           QStringLiteral("10:42"),
           QStringLiteral("Did the build pass? see https://example.org/docs/setup?id=42"),
           {}},
          {QStringLiteral("Jonas Doe"),
           QStringLiteral("10:44"),
           QStringLiteral("Yes, 3 warnings only. Log: https://ci.example.com/job/1187"),
           {}},
          {QStringLiteral("Anna Berg"),
           QStringLiteral("10:45"),
           QStringLiteral("Great, mail the notes to j.doe@example.com then."),
           {}}});
    chat(QStringLiteral("chat"), QStringLiteral("Liberation Sans"), 13, true, QStringLiteral("eng"),
         {{QStringLiteral("Priya Nair"), QStringLiteral("09:15"),
           QStringLiteral("Slides for Monday: https://drive.example.net/d/8fK2x/view"),
           QColor(0xc5, 0x86, 0xc0)},
          {QStringLiteral("Tom O'Neill"), QStringLiteral("09:17"),
           QStringLiteral("Thanks! I'll add the Q3 numbers, ask tom.oneill@example.co.uk"),
           QColor(0x4e, 0xc9, 0xb0)},
          {QStringLiteral("Priya Nair"), QStringLiteral("09:18"),
           QStringLiteral("Room 2.14 is booked from 14:00 to 15:30."), QColor(0xc5, 0x86, 0xc0)}});
    chat(QStringLiteral("chat"), QStringLiteral("Nimbus Sans"), 14, false,
         QStringLiteral("deu+eng"),
         {{QStringLiteral("Max Müller"), QStringLiteral("11:05"),
           QStringLiteral("Schau mal: https://example.de/termine?tag=14&raum=3"),
           QColor(0x8e, 0x24, 0xaa)},
          {QStringLiteral("Lena Vogel"), QStringLiteral("11:07"),
           QStringLiteral("Passt, schick mir die Einladung an lena.vogel@example.de"),
           QColor(0x00, 0x79, 0x6b)}});
    chat(QStringLiteral("chat"), QStringLiteral("DejaVu Sans"), 12, true, QStringLiteral("eng"),
         {{QStringLiteral("support-bot"), QStringLiteral("16:02"),
           QStringLiteral("Ticket #4471 was closed. Reopen: https://help.example.com/t/4471"),
           QColor(0xdc, 0xdc, 0xaa)},
          {QStringLiteral("Chris Wong"),
           QStringLiteral("16:05"),
           QStringLiteral("Still broken for me, cc admin@example.org"),
           {}}});
    // A mail: header fields, then the body.
    const auto mail = [&](const QString& family, int size, bool dark, const QStringList& header,
                          const QStringList& body) {
        // A mail leaves the language at the default of SScene, so its texts have to be English.
        SScene scene;
        scene.strGroup = QStringLiteral("chat");
        scene.strDetail = QStringLiteral("mail");
        scene.strFamily = family;
        scene.nPixelSize = size;
        scene.bDark = dark;
        // Joins header and body directly. The empty line drawn between them in the picture has no
        // counterpart here.
        scene.strText = (header + body).join(u'\n');
        scene.fnPicture = [=] {
            const STheme& theme = Theme(dark);
            QString html;
            for (const QString& field : header) {
                // Takes the first colon, so one in a time further on stays in the value. The field
                // name with its colon is drawn in the dim colour and the rest goes through
                // LinkedHtml. A field without a colon would give -1 and so be drawn entirely as
                // value.
                const qsizetype colon = field.indexOf(u':');
                html += QStringLiteral("<span style=\"color:%1\">%2</span>%3<br>")
                            .arg(theme.clrDim.name(), field.left(colon + 1).toHtmlEscaped(),
                                 LinkedHtml(field.mid(colon + 1), theme));
            }
            html += QStringLiteral("<br>");
            for (const QString& line : body)
                html += LinkedHtml(line, theme) + QStringLiteral("<br>");
            return GrabOwned(Label(html, Font(family, size), theme, Qt::RichText, 12));
        };
        scenes.append(scene);
    };
    mail(QStringLiteral("Liberation Sans"), 13, false,
         {QStringLiteral("From: Jonas Doe <j.doe@example.com>"),
          QStringLiteral("To: Anna Berg <anna.berg@example.org>"),
          QStringLiteral("Date: 14.03.2024 10:42"),
          QStringLiteral("Subject: Re: Release 2.4 on Friday")},
         {QStringLiteral("Hi Anna,"),
          QStringLiteral("the notes are at https://example.org/notes/2.4 - call me at"),
          QStringLiteral("+49 30 1234567 if anything is missing.")});
    mail(QStringLiteral("DejaVu Serif"), 13, true,
         {QStringLiteral("From: billing@shop.example.net"),
          QStringLiteral("Subject: Your order 2024-0387 has shipped")},
         {QStringLiteral("Track it at https://track.example.net/p?code=ZX81-77"),
          QStringLiteral("Questions? Write to help@shop.example.net")});
    // A mail list: sender, subject and time in columns, the unread mail in bold.
    {
        const QList<QStringList> rows = {
            {QStringLiteral("Anna Berg"), QStringLiteral("Re: Invoice 2024-117"),
             QStringLiteral("10:42")},
            {QStringLiteral("noreply@github.example"), QStringLiteral("[ci] Build #1187 passed"),
             QStringLiteral("09:13")},
            {QStringLiteral("Jonas Doe"), QStringLiteral("Lunch on Friday?"),
             QStringLiteral("Yesterday")}};
        const QStringList header = {QStringLiteral("From"), QStringLiteral("Subject"),
                                    QStringLiteral("Received")};
        SScene scene;
        scene.strGroup = QStringLiteral("chat");
        scene.strDetail = QStringLiteral("mail list");
        scene.strFamily = QStringLiteral("Liberation Sans");
        scene.nPixelSize = 12;
        // The column titles are part of the picture, so they open the reference. Cells are joined
        // with one blank in the order of the columns.
        QStringList lines = {header.join(u' ')};
        for (const QStringList& row : rows)
            lines.append(row.join(u' '));
        scene.strText = lines.join(u'\n');
        scene.fnPicture = [rows, header] {
            const QFont font = Font(QStringLiteral("Liberation Sans"), 12);
            QTreeWidget tree;
            tree.setFont(font);
            ApplyTheme(&tree, kLight);
            // Without this the first column would be indented to make room for expansion marks,
            // which a flat list does not need.
            tree.setRootIsDecorated(false);
            tree.setHeaderLabels(header);
            tree.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            tree.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            for (qsizetype r = 0; r < rows.size(); ++r) {
                auto* item = new QTreeWidgetItem(rows.at(r));
                // Bold letters are wider, so the font has to be set before the columns are fitted
                // to their contents below. Each column gets it separately because a tree item
                // keeps its fonts by column.
                if (r == 0) {
                    QFont bold = font;
                    bold.setBold(true);
                    for (int c = 0; c < header.size(); ++c)
                        item->setFont(c, bold);
                }
                tree.addTopLevelItem(item);
            }
            for (int c = 0; c < header.size(); ++c)
                tree.resizeColumnToContents(c);
            // The width is the sum of the fitted columns plus the frame and a few spare pixels,
            // and the height is the header plus as many rows as there are mails. With scroll bars
            // off, anything smaller would hide part of the text.
            int width = 2 * tree.frameWidth() + 8;
            for (int c = 0; c < header.size(); ++c)
                width += tree.columnWidth(c);
            tree.setFixedSize(width, tree.header()->sizeHint().height() +
                                         int(rows.size()) * tree.sizeHintForRow(0) +
                                         2 * tree.frameWidth() + 4);
            return Test::Grab(&tree);
        };
        scenes.append(scene);
    }
    return scenes;
}

// Scenes drawn at a device pixel ratio of 2, as on a high-resolution screen. Sizes in the case
// names stay logical ones, so a font listed with 13 pixels is about 26 pixels high in the picture.
QList<SScene> HiDpiScenes()
{
    QList<SScene> scenes;
    const auto paragraph = [&](const QString& family, int size, bool dark, const QString& languages,
                               const QString& text) {
        SScene scene;
        scene.strGroup = QStringLiteral("hidpi");
        scene.strDetail = QStringLiteral("x2 paragraph");
        scene.strFamily = family;
        scene.nPixelSize = size;
        scene.bDark = dark;
        scene.strLanguages = languages;
        scene.strText = text;
        Test::STextStyle style =
            dark ? Test::STextStyle::Dark(family, size) : Test::STextStyle::Light(family, size);
        // The style is changed on a local copy and captured by the picture function. The style
        // that MakeConditionCases puts into the case does not have this ratio, so leaving out the
        // picture function would draw the text at normal size.
        style.dDevicePixelRatio = 2;
        scene.fnPicture = [text, style] { return Test::RenderText(text, style); };
        scenes.append(scene);
    };
    paragraph(QStringLiteral("DejaVu Sans"), 13, false, QStringLiteral("eng"),
              QStringLiteral("Two-factor sign-in is on. Keep the 10 recovery codes in a\n"
                             "safe place; each one works once. Lost your phone? Use a code\n"
                             "or call support at +1 555 0100."));
    paragraph(QStringLiteral("Liberation Serif"), 14, true, QStringLiteral("eng"),
              QStringLiteral("The meeting was moved to Thursday, 9:30 a.m. Please read\n"
                             "the attached minutes (minutes-0314.pdf) before then."));
    paragraph(QStringLiteral("Nimbus Sans"), 12, false, QStringLiteral("deu+eng"),
              QStringLiteral("Der Export ist fertig: 2.418 Zeilen, 14 Spalten, 3,2 MB.\n"
                             "Die Datei liegt im Ordner Downloads und bleibt 7 Tage\n"
                             "verfügbar."));
    // Takes a function that makes the widget, so nothing is built until the case is drawn. Ratio 2
    // is applied by GrabOwned, and the widgets set their fonts and sizes in logical pixels.
    const auto widget = [&](const QString& detail, const QString& family, int size, bool dark,
                            const QString& text,
                            const std::function<std::unique_ptr<QWidget>()>& make) {
        SScene scene;
        scene.strGroup = QStringLiteral("hidpi");
        scene.strDetail = detail;
        scene.strFamily = family;
        scene.nPixelSize = size;
        scene.bDark = dark;
        scene.strText = text;
        scene.fnPicture = [make] { return GrabOwned(make(), 2); };
        scenes.append(scene);
    };
    {
        const QStringList lines = {QStringLiteral("Choose how often backups are made."),
                                   QStringLiteral("Back up every day at 02:00"),
                                   QStringLiteral("Keep 14 versions of each file"),
                                   QStringLiteral("Send a report to admin@example.com"),
                                   QStringLiteral("Cancel Apply OK")};
        widget(QStringLiteral("x2 dialog"), QStringLiteral("Liberation Sans"), 13, false,
               lines.join(u'\n'), [lines]() -> std::unique_ptr<QWidget> {
                   auto dialog = std::make_unique<QWidget>();
                   dialog->setFont(Font(QStringLiteral("Liberation Sans"), 13));
                   ApplyTheme(dialog.get(), kLight);
                   auto* layout = new QVBoxLayout(dialog.get());
                   layout->addWidget(new QLabel(lines.at(0)));
                   // Entries 1 to 3 become check boxes and the third one stays unchecked, so the
                   // picture has both kinds of box beside its text. Entry 0 is the label above
                   // them and entry 4 the buttons.
                   for (int i = 1; i <= 3; ++i) {
                       auto* box = new QCheckBox(lines.at(i));
                       box->setChecked(i != 3);
                       layout->addWidget(box);
                   }
                   auto* buttons = new QHBoxLayout;
                   buttons->addStretch();
                   // The last line is cut at its blanks to get the captions, so each button must
                   // have a single word. In return, buttons and reference cannot drift apart.
                   for (const QString& name : lines.at(4).split(u' '))
                       buttons->addWidget(new QPushButton(name));
                   layout->addLayout(buttons);
                   dialog->setFixedSize(dialog->sizeHint());
                   return dialog;
               });
    }
    {
        const QStringList items = {QStringLiteral("Inbox (14)"), QStringLiteral("Drafts"),
                                   QStringLiteral("Sent"), QStringLiteral("Archive 2023"),
                                   QStringLiteral("Newsletters")};
        widget(QStringLiteral("x2 list"), QStringLiteral("DejaVu Sans"), 12, true,
               items.join(u'\n'), [items]() -> std::unique_ptr<QWidget> {
                   auto list = std::make_unique<QListWidget>();
                   list->setFont(Font(QStringLiteral("DejaVu Sans"), 12));
                   ApplyTheme(list.get(), kDark);
                   list->addItems(items);
                   list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                   list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                   list->setFixedSize(list->sizeHintForColumn(0) + 40,
                                      list->sizeHintForRow(0) * int(items.size()) +
                                          2 * list->frameWidth() + 6);
                   return list;
               });
    }
    {
        const QString text = QStringLiteral("[server]\n"
                                            "host = 0.0.0.0\n"
                                            "port = 8443\n"
                                            "log_level = debug  ; info in production");
        widget(QStringLiteral("x2 editor"), QStringLiteral("Liberation Mono"), 13, true, text,
               [text]() -> std::unique_ptr<QWidget> {
                   return PlainEditor(text, Font(QStringLiteral("Liberation Mono"), 13), kDark);
               });
    }
    {
        const QList<SMessage> messages = {
            {QStringLiteral("Anna Berg"),
             QStringLiteral("14:20"),
             QStringLiteral("Draft is at https://docs.example.org/d/q2-plan"),
             {}},
            {QStringLiteral("Jonas Doe"),
             QStringLiteral("14:26"),
             QStringLiteral("Thanks, comments by 17:00."),
             {}}};
        SScene scene;
        scene.strGroup = QStringLiteral("hidpi");
        scene.strDetail = QStringLiteral("x2 chat");
        scene.strFamily = QStringLiteral("Nimbus Sans");
        scene.nPixelSize = 13;
        const QString html = ChatHtml(messages, 13, kLight, &scene.strText);
        scene.fnPicture = [html] {
            return GrabOwned(
                Label(html, Font(QStringLiteral("Nimbus Sans"), 13), kLight, Qt::RichText, 10), 2);
        };
        scenes.append(scene);
    }
    {
        // A copy, so the shared constant keeps its values for the small scene. The cells stay the
        // same, which lets the two table scenes be compared with each other.
        STable table = kAccountTable;
        table.strFamily = QStringLiteral("DejaVu Sans");
        table.nPixelSize = 12;
        table.bDark = true;
        SScene scene;
        scene.strGroup = QStringLiteral("hidpi");
        scene.strDetail = QStringLiteral("x2 table");
        scene.strFamily = table.strFamily;
        scene.nPixelSize = table.nPixelSize;
        scene.bDark = true;
        scene.strText = table.Text();
        scene.fnPicture = [table] { return TablePicture(table, 2); };
        scenes.append(scene);
    }
    return scenes;
}

QList<SScene> UmlautScenes()
{
    QList<SScene> scenes;
    // Each line of this text and of the next one opens with a capital umlaut, where the dots come
    // close to the line above. The menu text does the same with very short lines, and the question
    // starts with an ordinary line.
    const QString overview = QStringLiteral("Übersicht\n"
                                            "Änderungen seit Version 2.3 anzeigen\n"
                                            "Öffentliche Ordner werden täglich gesichert.");
    const QString older = QStringLiteral("Ältere Einträge\n"
                                         "Überprüfen Sie die Angaben zur Lieferung.\n"
                                         "Öffnungszeiten: Montag bis Freitag 8-18 Uhr");
    const QString menu = QStringLiteral("Ändern\nÖffnen\nÜbernehmen\nÄhnliche Dateien suchen");
    const QString question = QStringLiteral("Die Datei wurde geändert.\n"
                                            "Überschreiben oder als Kopie speichern?\n"
                                            "Änderungen gehen sonst verloren.");
    // Text in the ordinary drawing of the benchmark, for comparison with the widgets below that
    // show similar lines. Family, size and theme reach the drawing through the style that
    // MakeConditionCases fills in.
    const auto painted = [&](const QString& family, int size, bool dark, const QString& text) {
        SScene scene;
        scene.strGroup = QStringLiteral("umlaut");
        scene.strDetail = QStringLiteral("text");
        scene.strFamily = family;
        scene.nPixelSize = size;
        scene.bDark = dark;
        scene.strLanguages = QStringLiteral("deu+eng");
        // No picture function: the benchmark draws strText in the case's style.
        scene.strText = text;
        scenes.append(scene);
    };
    // Sets the same German and English language pair as the helper above, so callers pass only
    // what varies. The widget is made anew at each drawing and destroyed after it.
    const auto widget = [&](const QString& detail, const QString& family, int size, bool dark,
                            const QString& text,
                            const std::function<std::unique_ptr<QWidget>()>& make) {
        SScene scene;
        scene.strGroup = QStringLiteral("umlaut");
        scene.strDetail = detail;
        scene.strFamily = family;
        scene.nPixelSize = size;
        scene.bDark = dark;
        scene.strLanguages = QStringLiteral("deu+eng");
        scene.strText = text;
        scene.fnPicture = [make] { return GrabOwned(make()); };
        scenes.append(scene);
    };
    painted(QStringLiteral("DejaVu Serif"), 14, false, overview);
    painted(QStringLiteral("Liberation Serif"), 13, true, older);
    painted(QStringLiteral("Liberation Mono"), 12, false, overview);
    painted(QStringLiteral("C059"), 15, true, question);
    widget(QStringLiteral("menu"), QStringLiteral("Nimbus Sans"), 13, false, menu,
           [menu]() -> std::unique_ptr<QWidget> {
               return Label(menu, Font(QStringLiteral("Nimbus Sans"), 13), kLight);
           });
    widget(QStringLiteral("editor"), QStringLiteral("DejaVu Sans Mono"), 13, true, question,
           [question]() -> std::unique_ptr<QWidget> {
               return PlainEditor(question, Font(QStringLiteral("DejaVu Sans Mono"), 13), kDark);
           });
    widget(QStringLiteral("menu"), QStringLiteral("DejaVu Sans"), 12, true, menu,
           [menu]() -> std::unique_ptr<QWidget> {
               return Label(menu, Font(QStringLiteral("DejaVu Sans"), 12), kDark);
           });
    // Long lines above the umlauts, in a text editor.
    const QString notes = QStringLiteral("Bitte tragen Sie die Zählerstände bis Monatsende ein.\n"
                                         "Übermittelte Werte können Sie danach nicht mehr ändern.\n"
                                         "Ältere Ablesungen finden Sie im Archiv.");
    widget(QStringLiteral("editor"), QStringLiteral("Liberation Sans"), 14, false, notes,
           [notes]() -> std::unique_ptr<QWidget> {
               return PlainEditor(notes, Font(QStringLiteral("Liberation Sans"), 14), kLight);
           });
    return scenes;
}

// ---- Subpixel pictures ---------------------------------------------------------------------

/// Fontconfig settings of an LCD screen with RGB stripes: Qt then draws glyphs with three
/// coverages per pixel, one per colour channel, on opaque widgets.
const char kSubpixelFontconfig[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="rgba" mode="assign"><const>rgb</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
  </match>
</fontconfig>
)";

// The agreed file name between the two processes: RenderSubpixelPictures writes to it and
// PrepareConditionPictures reads from it. Index 3 in a folder gives subpixel3.png, where 3 is the
// position in SubpixelScenes.
QString SubpixelFile(const QString& folder, qsizetype index)
{
    return QStringLiteral("%1/subpixel%2.png").arg(folder).arg(index);
}

// Carries over what the case name and the reference need and leaves the picture function empty.
// AllScenes adds one that looks the picture up, while PrepareConditionPictures uses the result
// only to get the same name.
SScene SubpixelScene(const SWidgetScene& widget)
{
    SScene scene;
    scene.strGroup = QStringLiteral("subpixel");
    scene.strDetail = widget.strDetail;
    scene.strFamily = widget.strFamily;
    scene.nPixelSize = widget.nPixelSize;
    scene.bDark = widget.bDark;
    scene.strLanguages = widget.strLanguages;
    scene.strText = widget.strText;
    return scene;
}

/// Pictures drawn by the child process, by case name.
std::map<QString, QImage>& SubpixelPictures()
{
    // Filled by PrepareConditionPictures and read by the picture functions made in AllScenes.
    // Being static inside the function, it is created at first use and lasts until the program
    // ends. It has no lock, so filling it must be finished before pictures are read from other
    // threads.
    static std::map<QString, QImage> pictures;
    return pictures;
}

struct SFringes
{
    /// Pixels that differ from the ground, and those of them whose channels differ.
    qint64 nInk = 0, nColoured = 0;
    /// Largest difference between two channels of one pixel.
    int nSpread = 0;
};

/// Ink pixels whose red, green and blue differ. The subpixel scenes use grey text on grey
/// grounds only, so any colour in them comes from the glyph rendering.
SFringes CountFringes(const QImage& picture)
{
    // Goes over the picture twice: first to find the ground colour by counting, then to compare
    // each pixel with it. An empty picture skips both loops and returns zeros.
    SFringes fringes;
    // The ground is the commonest colour (a list's frame lies in the corner).
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < picture.height(); ++y) {
        // Forces the alpha bits on, so pixels of the same colour are counted together whatever
        // their alpha holds. The second pass does the same, as the comparison with the ground
        // would fail otherwise.
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000];
    }
    QRgb ground = 0;
    qint64 most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // Keeps the colour with the highest count. The ground covers far more pixels than any
        // shade of the letters in these scenes, so a tie does not come into play.
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y) | 0xff000000;
            if (pixel == ground)
                continue;
            ++fringes.nInk;
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            // The distance between the strongest and the weakest channel. Pure grey has 0, while a
            // pixel of 200, 180 and 160 has 40 and counts as coloured.
            const int spread = std::max({r, g, b}) - std::min({r, g, b});
            if (spread > 0)
                ++fringes.nColoured;
            fringes.nSpread = std::max(fringes.nSpread, spread);
        }
    }
    return fringes;
}

// Sums up the counts for a note: 30 coloured pixels out of 120 read as 25.0%. The test for zero
// ink avoids a division by zero for a picture with a single colour or none. In the pattern, %3% is
// the third placeholder followed by a percent sign.
QString FringeText(const SFringes& fringes)
{
    return QStringLiteral("%1 of %2 ink pixels coloured (%3%), channel spread up to %4")
        .arg(fringes.nColoured)
        .arg(fringes.nInk)
        .arg(fringes.nInk ? 100.0 * double(fringes.nColoured) / double(fringes.nInk) : 0.0, 0, 'f',
             1)
        .arg(fringes.nSpread);
}

// Fixes the order of the groups in the case list. The subpixel scenes need a detour, because their
// widgets must be drawn in another process and only the finished pictures are used here.
QList<SScene> AllScenes()
{
    QList<SScene> scenes = CodeScenes();
    scenes += JpegScenes();
    const QList<SWidgetScene> subpixel = SubpixelScenes();
    for (const SWidgetScene& widget : subpixel) {
        SScene scene = SubpixelScene(widget);
        const QString name = CaseName(scene);
        // Only the name is captured, and the picture is looked up when the case is drawn. The list
        // can thus be built before the pictures exist. A name not found gives an empty image
        // instead of drawing the widget with grey glyphs under a subpixel title.
        scene.fnPicture = [name] {
            const auto found = SubpixelPictures().find(name);
            return found == SubpixelPictures().end() ? QImage() : found->second;
        };
        scenes.append(scene);
    }
    scenes += SmallScenes();
    scenes += BusyScenes();
    scenes += ChatScenes();
    scenes += HiDpiScenes();
    scenes += UmlautScenes();
    return scenes;
}

} // namespace

// Translates the scenes into the form the benchmark works with. No picture is drawn here, so it
// can be called just to list or select cases.
QList<SCase> MakeConditionCases()
{
    QList<SCase> cases;
    for (const SScene& scene : AllScenes()) {
        SCase c;
        c.strName = CaseName(scene);
        c.strLanguages = scene.strLanguages;
        c.strText = scene.strText;
        // Set for all cases, but it matters for drawing only when the picture function is empty,
        // as for the painted umlaut texts. Otherwise Bench::Picture takes the function and ignores
        // the style.
        c.style = scene.bDark ? Test::STextStyle::Dark(scene.strFamily, scene.nPixelSize)
                              : Test::STextStyle::Light(scene.strFamily, scene.nPixelSize);
        // The prefix goes before the group as it does in the case name. PrepareConditionPictures
        // compares against exactly this composition to see which groups are present.
        c.strGroup = QLatin1String(kConditionPrefix) + scene.strGroup;
        c.fnPicture = scene.fnPicture;
        cases.append(c);
    }
    return cases;
}

// Does the work that has to precede drawing and reports problems as notes instead of stopping the
// run. It looks only at the cases it is given, so a selection without subpixel cases starts no
// second process.
QStringList PrepareConditionPictures(const QList<SCase>& cases)
{
    QStringList notes;
    const QString subpixelGroup = QLatin1String(kConditionPrefix) + QStringLiteral("subpixel");
    const QString busyGroup = QLatin1String(kConditionPrefix) + QStringLiteral("busy");
    bool wantSubpixel = false, wantPhotos = false;
    for (const SCase& c : cases) {
        wantSubpixel = wantSubpixel || c.strGroup == subpixelGroup;
        wantPhotos = wantPhotos || c.strGroup == busyGroup;
    }
    // One file stands for the whole set of photographs, so the note appears if that file is
    // absent. The run goes on, and the scenes concerned return null images.
    if (wantPhotos && !QFileInfo::exists(kPhotoFolder + QStringLiteral("Dune.jpg")))
        notes.append(QStringLiteral("Photographs missing in %1 (Debian package mate-backgrounds): "
                                    "their busy-ground cases read an empty picture")
                         .arg(kPhotoFolder));
    if (!wantSubpixel)
        return notes;

    // The folder with the font settings and the exchanged pictures is deleted when this function
    // returns. The pictures are therefore loaded into memory below, before that happens.
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("fonts.conf")));
    if (!config.open(QIODevice::WriteOnly) || config.write(kSubpixelFontconfig) < 0) {
        notes.append(QStringLiteral("Subpixel pictures: cannot write %1").arg(config.fileName()));
        return notes;
    }
    // Closing writes out what is still buffered. Without it the child could start with an empty or
    // incomplete settings file.
    config.close();
    QProcess child;
    // The variable is set in a copy of the environment that goes to the child alone. This process
    // keeps its own font settings, which the grey comparison below and all other cases depend on.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same executable again, with an option and the folder as arguments. The child
    // then has the same scene list as the parent, since both run the same code.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--%1").arg(QLatin1String(kRenderSubpixelOption)), folder.path()});
    // Waits for up to two minutes. A timeout or an exit code other than 0 adds a note, but the
    // function goes on, so pictures that were already saved are still used.
    if (!child.waitForFinished(120'000) || child.exitCode() != 0)
        notes.append(QStringLiteral("Subpixel pictures: the drawing process failed"));

    const QList<SWidgetScene> scenes = SubpixelScenes();
    // Visits the scenes by index, the same index under which the child saved them. The name is
    // built from the scene exactly as in AllScenes, which makes the stored picture findable by its
    // case.
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        const QString name = CaseName(SubpixelScene(scenes.at(i)));
        QImage picture(SubpixelFile(folder.path(), i));
        // A picture that was not written or cannot be read is left out of the map. Its case then
        // gets an empty image from the lookup, and no check line is added for it.
        if (picture.isNull())
            continue;
        picture = picture.convertToFormat(QImage::Format_RGB32);
        SubpixelPictures()[name] = picture;
        // The same widget drawn here, where fontconfig asks for grey anti-aliasing.
        const QImage grey = GrabOwned(scenes.at(i).fnWidget());
        // Sets the two counts side by side, so a reader of the notes can see whether the child
        // really drew with colour: the first should show many coloured pixels and the second none
        // or few. The three texts are filled in with one call because the counts contain percent
        // signs.
        notes.append(
            QStringLiteral("Subpixel check %1: %2; the same scene in grey: %3")
                .arg(name, FringeText(CountFringes(picture)), FringeText(CountFringes(grey))));
    }
    return notes;
}

// The child's part of the exchange: draws each scene under the font settings it was started with
// and saves it by index. It builds widgets, so a QApplication must exist. The result suits an exit
// code, 0 for success and 1 at the first picture that cannot be saved; files written before that
// remain.
int RenderSubpixelPictures(const QString& folder)
{
    const QList<SWidgetScene> scenes = SubpixelScenes();
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        // PNG keeps every pixel as drawn. A format with losses would change the channels and so
        // the very colour fringes these pictures are made for.
        if (!GrabOwned(scenes.at(i).fnWidget()).save(SubpixelFile(folder, i), "PNG"))
            return 1;
    }
    return 0;
}

} // namespace Bench
