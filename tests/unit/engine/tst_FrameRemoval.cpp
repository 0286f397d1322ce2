// What the ink map turns to ground besides the page: the frames, boxes, grids, arrows and
// icons that widgets draw around their text go; the text stays, and text that looks like a
// frame (bars, brackets, underscores, underlined links) stays untouched.

#include "engine/InkMap.h"
#include "support/WidgetGrab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <tuple>

namespace {

// Ink at least this dark is a stroke to Tesseract.
constexpr int kDark = 128;

using Builder = std::function<QWidget*()>;

/// The given text colours set to the ground they are drawn on: the widget's drawing alone.
/// A check mark or a radio button's dot takes the colour of a line edit's text, so that
/// colour stays where only labels are text.
void HideText(QWidget* widget, bool labelsOnly)
{
    // Works on a copy of the palette and sets it once at the end; child widgets inherit it from
    // there, so hiding the text of the outer widget reaches the labels and fields inside.
    QPalette palette = widget->palette();
    if (!labelsOnly)
        palette.setColor(QPalette::Text, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Window));
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Button));
    palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Highlight));
    widget->setPalette(palette);
}

// Both sizes grow with the pixel ratio, so a picture at ratio 2 is mapped with 10 and 64 in place
// of 5 and 32. removeFrames is the one setting that differs between the two maps a test compares.
QImage InkMap(const QImage& image, qreal dpr, bool removeFrames)
{
    return Ocr::CInkMap(int(5 * dpr), int(32 * dpr), removeFrames).Build(image);
}

// Reads the map as one byte per pixel, dark being low; a value of exactly 128 still counts as
// dark. Nothing checks x and y, so they must lie inside the map.
bool IsDark(const QImage& map, int x, int y)
{
    return map.constScanLine(y)[x] <= kDark;
}

/// Where the two pictures differ: the widget's text.
std::vector<uchar> TextMask(const QImage& with, const QImage& without)
{
    // One byte per pixel, row after row, so pixel (x, y) is at y * width + x. Both pictures must
    // have the same size and 32-bit pixels, because rows are read as QRgb and the second is
    // indexed by the first one's bounds.
    std::vector<uchar> text(size_t(with.width()) * size_t(with.height()), 0);
    for (int y = 0; y < with.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        // The channel that differs most decides. A step from 255 to 239 is 16 and is still
        // ignored, one to 238 is 17 and counts as text.
        for (int x = 0; x < with.width(); ++x)
            text[size_t(y) * size_t(with.width()) + size_t(x)] =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x]))}) > 16;
    }
    return text;
}

bool NearText(const std::vector<uchar>& text, int width, int height, int x, int y)
{
    // Looks at the pixel and its eight neighbours, cut off at the picture's edges: in the corner
    // (0, 0) four pixels are left to look at.
    for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx)
            if (text[size_t(ny) * size_t(width) + size_t(nx)])
                return true;
    return false;
}

QFont Font(const QString& family, int pixelSize)
{
    // A size in pixels, unlike one in points, does not change with the screen's resolution, so the
    // same strokes are tested on every machine.
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

/// A line of text on a plain ground, as a terminal or a label shows it.
QImage TextLine(const QString& text, const QFont& font, QColor ink, QColor ground, qreal dpr)
{
    const QFontMetrics metrics(font);
    // Leaves 12 on the left and right and 8 above and below, matching the position passed to
    // drawText. A text 100 wide and 16 high gives 124 by 32, or 248 by 64 real pixels at ratio 2.
    const QSize size(metrics.horizontalAdvance(text) + 24, metrics.height() + 16);
    QImage image(size * dpr, QImage::Format_RGB32);
    // Must be set before the painter starts, so that font size and positions are taken as logical
    // units and scaled up to the larger image.
    image.setDevicePixelRatio(dpr);
    image.fill(ground);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(12, 8 + metrics.ascent(), text);
    return image;
}

QWidget* LabelledLineEdit()
{
    // The layout makes both fields children of the row, so the caller owns and deletes just the
    // widget returned. The other builders that nest widgets work the same way.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Name:")));
    layout->addWidget(new QLineEdit(QStringLiteral("Anna Berg")));
    return row;
}

QWidget* CheckBox(bool checked)
{
    auto* box = new QCheckBox(QStringLiteral("Send a copy to me"));
    box->setChecked(checked);
    return box;
}

QWidget* RadioButtons()
{
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    // One button is checked and the other is not, so a ring with a dot and an empty ring are
    // tested in the same picture.
    auto* plain = new QRadioButton(QStringLiteral("Plain text"));
    plain->setChecked(true);
    layout->addWidget(plain);
    layout->addWidget(new QRadioButton(QStringLiteral("Rich text")));
    return group;
}

QWidget* TableGrid()
{
    auto* table = new QTableWidget(2, 3);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Amount")});
    const QStringList cells = {QStringLiteral("Invoice 1042"), QStringLiteral("2026-12-15"),
                               QStringLiteral("1,234.56"),     QStringLiteral("Refund 77"),
                               QStringLiteral("2027-01-04"),   QStringLiteral("-45.90")};
    // Fills row by row: cell 4 goes to row 1, column 1, which is "2027-01-04". The table takes
    // ownership of the items.
    for (int i = 0; i < int(cells.size()); ++i)
        table->setItem(i / 3, i % 3, new QTableWidgetItem(cells.at(i)));
    // Hidden, the row header draws nothing, but its length still gives the summed row heights used
    // for the size below.
    table->verticalHeader()->hide();
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->resizeColumnsToContents();
    // Makes the table just as large as its header, cells and frame, so the picture shows the full
    // grid. The columns must have been fitted to their contents before, since the header's length
    // is read here.
    table->setFixedSize(table->horizontalHeader()->length() + 2 * table->frameWidth(),
                        table->horizontalHeader()->height() + table->verticalHeader()->length() +
                            2 * table->frameWidth());
    return table;
}

QWidget* Fields()
{
    auto* group = new QGroupBox(QStringLiteral("Account"));
    auto* layout = new QVBoxLayout(group);
    auto* combo = new QComboBox;
    combo->addItem(QStringLiteral("Hourly"));
    layout->addWidget(combo);
    auto* spin = new QSpinBox;
    spin->setValue(25);
    spin->setSuffix(QStringLiteral(" days"));
    layout->addWidget(spin);
    layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    return group;
}

QWidget* IconBesideLabel()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    auto* icon = new QLabel;
    // Ties the icon to the height of a text line, so it is about as large as the letters beside it
    // and cannot be told from them by size alone. It follows the application font at the time of
    // building.
    const int side = QFontMetrics(icon->font()).height();
    icon->setPixmap(
        icon->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(side, side));
    layout->addWidget(icon);
    // The stretch gives spare width to the text label, so the icon's label stays narrow and the
    // two remain side by side.
    layout->addWidget(new QLabel(QStringLiteral("Changes apply after a restart.")), 1);
    return row;
}

} // namespace

// Lets a builder be stored in a test table column. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Builder)

class CFrameRemovalTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests and fixes style and colours, so the drawing does not depend on
    // the desktop. The style comes first because the palette is taken from it.
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    void erasesWidgetDrawing_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<bool>("labelsOnly");
        QTest::addColumn<int>("maxLostPercent");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<qreal>("dpr");

        // The arrows of the combo and spin box take the text's colour, so they count as
        // text here, and they go.
        const QList<std::tuple<const char*, Builder, bool, int>> widgets = {
            {"label and framed line edit", LabelledLineEdit, false, 1},
            {"checked check box", [] { return CheckBox(true); }, true, 1},
            {"empty check box", [] { return CheckBox(false); }, true, 1},
            {"radio buttons", RadioButtons, true, 1},
            {"table grid", TableGrid, false, 1},
            {"group box, combo, spin box, buttons", Fields, false, 10},
            {"icon beside label", IconBesideLabel, true, 1}};
        // Each widget is tested in three looks, two at ratio 1 and one at ratio 2, which makes 21
        // rows out of seven widgets.
        for (const auto& [name, build, labelsOnly, lost] : widgets) {
            QTest::addRow("%s, DejaVu Sans 13", name)
                << build << labelsOnly << lost << QStringLiteral("DejaVu Sans") << 13 << qreal(1);
            QTest::addRow("%s, Liberation Serif 12", name)
                << build << labelsOnly << lost << QStringLiteral("Liberation Serif") << 12
                << qreal(1);
            QTest::addRow("%s, Liberation Mono 15 x2", name)
                << build << labelsOnly << lost << QStringLiteral("Liberation Mono") << 15
                << qreal(2);
        }
    }

    /// No stroke is left but the text's own: frames, boxes, marks, dots, grid lines, arrows
    /// and icons are ground. The text keeps its strokes.
    void erasesWidgetDrawing()
    {
        QFETCH(Builder, build);
        QFETCH(bool, labelsOnly);
        QFETCH(int, maxLostPercent);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(qreal, dpr);

        // Has to come before the builders run: they create their widgets with the application
        // font, and some measure it while building.
        QApplication::setFont(Font(family, pixelSize));
        const std::unique_ptr<QWidget> shown(build());
        // The same widget is built a second time so that its text can be hidden without touching
        // the first. Layout and drawing stay alike, and what differs between the two grabs is the
        // text.
        const std::unique_ptr<QWidget> drawing(build());
        HideText(drawing.get(), labelsOnly);
        const QImage image = Test::Grab(shown.get(), dpr);
        const QImage textless = Test::Grab(drawing.get(), dpr);
        // TextMask reads the second picture with the first one's bounds, so unequal sizes must
        // stop the test here.
        QCOMPARE(textless.size(), image.size());
        const std::vector<uchar> text = TextMask(image, textless);

        // The map without frame removal is the yardstick: it tells which pixels were ink to begin
        // with, and so what the removal took away.
        const QImage kept = InkMap(image, dpr, false);
        const QImage cleaned = InkMap(image, dpr, true);
        QVERIFY(!kept.isNull() && !cleaned.isNull());
        int stray = 0, strokes = 0, lost = 0, drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Pixels next to text count as text too, so the soft edge of a letter, too faint
                // for the mask, is not reported as a leftover frame.
                const bool isText = NearText(text, image.width(), image.height(), x, y);
                drawn += !isText && IsDark(kept, x, y) ? 1 : 0;
                stray += !isText && IsDark(cleaned, x, y) ? 1 : 0;
                // Uses the text pixel itself, not its neighbours, and asks that it was dark before
                // the removal; pale edge pixels never count as lost strokes.
                const bool stroke =
                    text[size_t(y) * size_t(image.width()) + size_t(x)] && IsDark(kept, x, y);
                strokes += stroke ? 1 : 0;
                lost += stroke && !IsDark(cleaned, x, y) ? 1 : 0;
            }
        }
        // One leftover pixel is enough to fail. The number of drawn pixels does not decide
        // anything but shows in the message how much there was to remove.
        QVERIFY2(
            stray == 0,
            qPrintable(QStringLiteral("%1 of %2 drawn pixels left as ink").arg(stray).arg(drawn)));
        // Requiring strokes keeps an empty text mask from passing. The limit is compared without
        // division: of 400 strokes at 1 percent, 4 may be lost (400 <= 400), while 5 fail (500 >
        // 400).
        QVERIFY2(strokes > 0 && lost * 100 <= strokes * maxLostPercent,
                 qPrintable(QStringLiteral("%1 of %2 text pixels lost").arg(lost).arg(strokes)));
    }

    void keepsTextThatLooksDrawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<qreal>("dpr");

        const QStringList lines = {
            QStringLiteral("a | b"),
            QStringLiteral("ls -l | grep foo"),
            QStringLiteral("x || y"),
            QStringLiteral("Invoice 1042 2026 -45.90 0 O o"),
            QStringLiteral("[ -z $X ] && exit 1"),
            QStringLiteral("snake_case_name = 0"),
            QStringLiteral("I/O l1I| [x] (done) [] () {}"),
            QStringLiteral("\u00a9 2025 Anna Berg \u00ae"),
            QStringLiteral("\u00d6l f\u00fcr \u00c4ra, O no"),
            QStringLiteral("to me, by a copy"),
            QStringLiteral("#1 == 0x10 % @home"),
        };
        const QList<std::pair<QString, int>> looks = {{QStringLiteral("DejaVu Sans Mono"), 13},
                                                      {QStringLiteral("Liberation Mono"), 15},
                                                      {QStringLiteral("DejaVu Sans"), 12},
                                                      {QStringLiteral("Liberation Serif"), 20}};
        // Each line gets six rows: four fonts, one light-on-dark and one at ratio 2. With eleven
        // lines and the two single rows below, that makes 68. The line is passed as an argument to
        // "%s", so a percent sign in it does no harm.
        for (const QString& line : lines) {
            for (const auto& [family, size] : looks)
                QTest::addRow("%s, %s %d", qPrintable(line), qPrintable(family), size)
                    << line << Font(family, size) << false << qreal(1);
            QTest::addRow("%s, dark", qPrintable(line))
                << line << Font(QStringLiteral("DejaVu Sans Mono"), 13) << true << qreal(1);
            QTest::addRow("%s, x2", qPrintable(line))
                << line << Font(QStringLiteral("Liberation Mono"), 13) << false << qreal(2);
        }
        // The underline is a long thin stroke right below the letters, much like the edge of a
        // frame, and must still stay.
        QFont link = Font(QStringLiteral("DejaVu Sans"), 13);
        link.setUnderline(true);
        QTest::addRow("underlined link")
            << QStringLiteral("https://example.org/typography/jpg") << link << false << qreal(1);
        // Large bold letters test the other end of the scale, with strokes far thicker than in the
        // lines above, next to brackets and bars.
        QFont heading = Font(QStringLiteral("DejaVu Sans"), 30);
        heading.setBold(true);
        QTest::addRow("bold heading")
            << QStringLiteral("Welcome back, Olga! [OK] |D|") << heading << false << qreal(1);
    }

    /// Lines of text, however much they hold of bars, brackets, rings and boxes, come out
    /// of the map exactly as without frame removal.
    void keepsTextThatLooksDrawn()
    {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        QFETCH(bool, dark);
        QFETCH(qreal, dpr);

        const QImage image =
            dark ? TextLine(text, font, QColor(0xd0, 0xd0, 0xd0), QColor(0x1e, 0x1e, 0x1e), dpr)
                 : TextLine(text, font, QColor(0x20, 0x20, 0x20), Qt::white, dpr);
        // Both maps come from the same picture, so any difference between them is the work of the
        // frame removal.
        const QImage kept = InkMap(image, dpr, false);
        const QImage cleaned = InkMap(image, dpr, true);
        QVERIFY(!kept.isNull());
        int changed = 0;
        // Compares exact values and not just dark against light, so even a slight change of a pale
        // edge pixel counts. Counting to the end lets a failure tell how many pixels changed.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                changed += kept.constScanLine(y)[x] != cleaned.constScanLine(y)[x] ? 1 : 0;
        QCOMPARE(changed, 0);
    }
};

// Creates the application object, without which no widget can be built. The moc include has to
// follow the class, because it needs the full declaration.
QTEST_MAIN(CFrameRemovalTest)
#include "tst_FrameRemoval.moc"
