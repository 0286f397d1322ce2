/*
 * Builds small windows of real widgets with known text and draws them into images, each returned
 * with the lines a reader should find. MakeScene finds the builder by name in one static list,
 * sets the application's font, runs the builder, fits the widget's size and grabs it. A builder
 * fills the caller's list with the expected lines and hands over the root widget, which owns
 * everything placed in it. The application's font and palette are shared state that the widgets
 * pick up, so both must be set before a builder runs, and a QApplication must exist. What is drawn
 * and what is expected are partly written out twice, so a change to one needs the other checked.
 */
#include "UiScenes.h"

#include "support/WidgetGrab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Bench {

namespace {

using Lines = QStringList;

// The size is in pixels, not points, so the letters don't depend on the screen's dpi. Scaling
// comes later, through the device pixel ratio.
QFont FontOf(const SLook& look)
{
    QFont font(look.strFamily);
    font.setPixelSize(look.nPixelSize);
    return font;
}

// Name of a property that a builder sets on its root widget to be drawn as an active window. Where
// it is not set, MakeScene reads false and draws an inactive one.
constexpr char kActive[] = "benchActiveWindow";

// The label has no parent yet: the caller must add it to a widget's layout, which then owns it. An
// empty sheet is not applied, so such a label keeps the plain look of the style.
QLabel* Label(const QString& text, const QString& sheet = {})
{
    auto* label = new QLabel(text);
    if (!sheet.isEmpty())
        label->setStyleSheet(sheet);
    return label;
}

// A list with one selected row, so that highlighted text stands among plain lines.
std::unique_ptr<QWidget> ListScene(Lines* lines)
{
    *lines = {QStringLiteral("Documents"),          QStringLiteral("invoice_2026-12.pdf"),
              QStringLiteral("Meeting notes"),      QStringLiteral("Quarterly report.xlsx"),
              QStringLiteral("Photos from Lisbon"), QStringLiteral("readme.txt"),
              QStringLiteral("Archive 2025")};
    auto list = std::make_unique<QListWidget>();
    list->addItems(*lines);
    // Counted from 0: the highlight falls on the quarterly report.
    list->setCurrentRow(3);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the scroll bars off, a row that didn't fit would be cut away and yet expected. The size
    // is therefore the widest entry plus 40, and the first row's height times the number of rows
    // plus the frame; all rows share one font, so one height serves for all.
    list->setFixedSize(list->sizeHintForColumn(0) + 40,
                       list->sizeHintForRow(0) * list->count() + 2 * list->frameWidth() + 4);
    list->setFocus();
    return list;
}

// Light text on two dark bars directly above dark text on a white page. The expected menu line has
// single spaces though the bar is drawn with four between words, so a comparison must not depend
// on the width of gaps.
std::unique_ptr<QWidget> TitleBarScene(Lines* lines)
{
    *lines = {QStringLiteral("Project Settings"), QStringLiteral("File Edit View Help"),
              QStringLiteral("Choose where new projects are stored and how often"),
              QStringLiteral("they are backed up. Changes apply after a restart.")};
    auto page = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(page.get());
    // No margin at the sides or the top and no spacing, so that the bars reach the edges and touch
    // the page with no strip of window colour between them.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    const QString dark = QStringLiteral("background:#2b2b2b; color:#f0f0f0; padding:6px 10px;");
    layout->addWidget(Label(lines->at(0), dark));
    layout->addWidget(
        Label(QStringLiteral("File    Edit    View    Help"),
              QStringLiteral("background:#3c3f41; color:#dddddd; padding:4px 10px;")));
    // One label with a line break, so both lines belong to a single paragraph on the page.
    layout->addWidget(Label(lines->at(2) + u'\n' + lines->at(3),
                            QStringLiteral("background:white; color:#202020; padding:10px;")));
    return page;
}

// Two panes of opposite colours whose lines stand at the same heights. The left pane is expected
// in full before the right one: a reading that runs across both panes gets the order wrong.
std::unique_ptr<QWidget> SideBySideScene(Lines* lines)
{
    const Lines left = {QStringLiteral("int main(int argc, char** argv)"), QStringLiteral("{"),
                        QStringLiteral("    return run(argc, argv);"), QStringLiteral("}")};
    const Lines right = {QStringLiteral("Release notes for version 2.4"),
                         QStringLiteral("Faster start on large folders."),
                         QStringLiteral("Fixed a crash when saving twice.")};
    *lines = left + right;
    auto pane = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(pane.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const bool isDark : {true, false}) {
        // The first pass makes the dark left pane, the second the light right one; the layout
        // places them in that order.
        auto* edit = new QPlainTextEdit((isDark ? left : right).join(u'\n'));
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, isDark ? QColor(0x1e, 0x1e, 0x1e) : Qt::white);
        palette.setColor(QPalette::Text,
                         isDark ? QColor(0xd4, 0xd4, 0xd4) : QColor(0x20, 0x20, 0x20));
        edit->setPalette(palette);
        edit->setFrameShape(QFrame::NoFrame);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The editor wraps at its own width, so one narrower than its longest line would add line
        // breaks that the expected text doesn't have. The 40 extra pixels leave room for the inner
        // margins. Five line heights hold the four lines on the left, and both panes come out
        // equally high.
        const QFontMetrics metrics(edit->font());
        int width = 0;
        for (const QString& line : isDark ? left : right)
            width = std::max(width, metrics.horizontalAdvance(line));
        edit->setFixedSize(width + 40, metrics.lineSpacing() * 5 + 16);
        layout->addWidget(edit);
    }
    return pane;
}

// Faint text of four kinds: a placeholder, a disabled check box, a grey label and a disabled
// button.
std::unique_ptr<QWidget> HintScene(Lines* lines)
{
    *lines = {QStringLiteral("Search messages"), QStringLiteral("Remember this device"),
              QStringLiteral("Last synced 5 minutes ago"), QStringLiteral("Sign in")};
    auto form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form.get());
    auto* edit = new QLineEdit;
    // A placeholder shows only while the field is empty, so no text may be set here.
    edit->setPlaceholderText(lines->at(0));
    // A line edit's own size doesn't follow its placeholder, so room for it is made here.
    edit->setMinimumWidth(QFontMetrics(edit->font()).horizontalAdvance(lines->at(0)) + 60);
    layout->addWidget(edit);
    auto* check = new QCheckBox(lines->at(1));
    check->setEnabled(false);
    layout->addWidget(check);
    layout->addWidget(Label(lines->at(2), QStringLiteral("color:#9a9a9a;")));
    auto* button = new QPushButton(lines->at(3));
    button->setEnabled(false);
    layout->addWidget(button);
    return form;
}

// Text in colour and on coloured grounds. The three buttons stand in one row, yet each is expected
// as a line of its own, unlike the buttons of FormScene.
std::unique_ptr<QWidget> ColourScene(Lines* lines)
{
    *lines = {QStringLiteral("https://quillion.example.com/docs/start"),
              QStringLiteral("Disk almost full: 1,234.56 MB left"),
              QStringLiteral("Your trial ends on 2026-12-31."),
              QStringLiteral("Save"),
              QStringLiteral("Delete"),
              QStringLiteral("Continue")};
    auto form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form.get());
    // The label recognises the markup and draws a link, underlined and in the link colour. Only
    // the address is visible, so only that is expected.
    layout->addWidget(Label(QStringLiteral("<a href=\"#\">%1</a>").arg(lines->at(0))));
    layout->addWidget(Label(lines->at(1), QStringLiteral("color:#c0392b; font-weight:bold;")));
    layout->addWidget(
        Label(lines->at(2), QStringLiteral("background:#fff3b0; color:#333; padding:4px;")));
    auto* buttons = new QHBoxLayout;
    const QStringList colours = {QStringLiteral("#2e7d32"), QStringLiteral("#c62828"),
                                 QStringLiteral("#1565c0")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(lines->at(3 + i));
        button->setStyleSheet(
            QStringLiteral("background:%1; color:white; padding:5px 14px; border:none;")
                .arg(colours.at(i)));
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    return form;
}

// A grid with a header and one selected row. Each row is expected as one line with its cells
// joined by a space, such as "Invoice 1042 2026-12-15 1,234.56 Paid".
std::unique_ptr<QWidget> TableScene(Lines* lines)
{
    const QList<QStringList> rows = {
        {QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Amount"),
         QStringLiteral("Status")},
        {QStringLiteral("Invoice 1042"), QStringLiteral("2026-12-15"), QStringLiteral("1,234.56"),
         QStringLiteral("Paid")},
        {QStringLiteral("Invoice 1043"), QStringLiteral("2026-12-18"), QStringLiteral("87.00"),
         QStringLiteral("Open")},
        {QStringLiteral("Refund 77"), QStringLiteral("2027-01-04"), QStringLiteral("-45.90"),
         QStringLiteral("Pending")},
        {QStringLiteral("Invoice 1050"), QStringLiteral("2027-01-09"), QStringLiteral("12,000.00"),
         QStringLiteral("Overdue")},
    };
    lines->clear();
    for (const QStringList& row : rows)
        lines->append(row.join(u' '));
    // The first entry of rows is the header, which is no row of the table: five entries make four
    // table rows.
    auto table = std::make_unique<QTableWidget>(int(rows.size()) - 1, 4);
    table->setHorizontalHeaderLabels(rows.first());
    // Shifted by one because of the header: entry 1 goes to table row 0. The table takes ownership
    // of the items.
    for (int r = 1; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            table->setItem(r - 1, c, new QTableWidgetItem(rows.at(r).at(c)));
    table->verticalHeader()->hide();
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Must follow the filling, as the sizes come from the cells' content, and precede the fixed
    // size below, which adds them up.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    // Table row 2 is entry 3 of rows, the refund.
    table->selectRow(2);
    // Exactly the grid plus its frame, so nothing is cut while the scroll bars are off. The hidden
    // vertical header still knows the sum of the row heights.
    table->setFixedSize(table->horizontalHeader()->length() + 2 * table->frameWidth(),
                        table->horizontalHeader()->height() + table->verticalHeader()->length() +
                            2 * table->frameWidth());
    table->setFocus();
    return table;
}

// Short strings such as numbers, dates and addresses, each alone in its label, so that
// neighbouring words give a reader no help.
std::unique_ptr<QWidget> TokenScene(Lines* lines)
{
    *lines = {QStringLiteral("OK"),
              QStringLiteral("42"),
              QStringLiteral("2026-12-15"),
              QStringLiteral("anna.berg@example.org"),
              QStringLiteral("https://example.com/a/b?id=7"),
              QStringLiteral("v2.0.1"),
              QStringLiteral("+49 30 1234567"),
              QStringLiteral("14:05")};
    auto form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form.get());
    layout->setSpacing(10);
    for (const QString& line : *lines)
        layout->addWidget(Label(line));
    return form;
}

// A row of tabs above a check box. The first expected line is also the source of the tabs: it is
// split at spaces, so a title of two words would become two tabs.
std::unique_ptr<QWidget> TabScene(Lines* lines)
{
    *lines = {QStringLiteral("General Appearance Shortcuts Advanced"),
              QStringLiteral("Start minimised to the system tray")};
    auto page = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(page.get());
    auto* tabs = new QTabBar;
    for (const QString& tab : lines->at(0).split(u' '))
        tabs->addTab(tab);
    // The second tab is the current one, so it is drawn differently from its neighbours.
    tabs->setCurrentIndex(1);
    // Keeps each tab as wide as its title needs instead of stretching the row over the page.
    tabs->setExpanding(false);
    layout->addWidget(tabs);
    layout->addWidget(new QCheckBox(lines->at(1)));
    return page;
}

// A label styled like a tooltip, not a real one, which would need a pointer and a timer. The label
// is the root itself, so the border runs along the picture's edge.
std::unique_ptr<QWidget> TooltipScene(Lines* lines)
{
    *lines = {QStringLiteral("Copy the selected text to the clipboard (Ctrl+C)")};
    auto tip = std::make_unique<QLabel>(lines->at(0));
    tip->setStyleSheet(
        QStringLiteral("background:#ffffdc; color:black; border:1px solid #767676; padding:3px;"));
    return tip;
}

// A menu that is never opened, only drawn as a widget. An action and its shortcut are expected as
// one line with a space between, though the menu draws them in separate columns; the separator
// adds no line.
std::unique_ptr<QWidget> MenuScene(Lines* lines)
{
    *lines = {QStringLiteral("Open File Ctrl+O"), QStringLiteral("Save As Ctrl+Shift+S"),
              QStringLiteral("Export as PDF"), QStringLiteral("Print Ctrl+P"),
              QStringLiteral("Quit Ctrl+Q")};
    auto menu = std::make_unique<QMenu>();
    menu->addAction(QStringLiteral("Open File"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    QAction* save = menu->addAction(QStringLiteral("Save As"));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    menu->addAction(QStringLiteral("Export as PDF"));
    menu->addSeparator();
    QAction* print = menu->addAction(QStringLiteral("Print"));
    print->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    // Gives the menu one greyed row beside the normal ones and the highlighted one.
    print->setEnabled(false);
    menu->addAction(QStringLiteral("Quit"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    // Draws this row highlighted, as if the pointer were on it.
    menu->setActiveAction(save);
    return menu;
}

// A bold heading on a coloured ground, a smaller bold one and a line of body text. The sizes
// derive from the application's font, which must have been set in pixels, as a font set in points
// reports a pixel size of -1.
std::unique_ptr<QWidget> HeadingScene(Lines* lines)
{
    *lines = {QStringLiteral("Welcome back"), QStringLiteral("Account overview"),
              QStringLiteral("Your plan renews on 1 March.")};
    auto page = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(page.get());
    // Headings at twice and one and a half times the body size, bold: thick strokes.
    const int body = QApplication::font().pixelSize();
    layout->addWidget(Label(lines->at(0), QStringLiteral("font-weight:bold; font-size:%1px; "
                                                         "background:#0b3d91; color:white; "
                                                         "padding:6px;")
                                              .arg(body * 2)));
    // Whole-number arithmetic: a body of 13 gives 39 / 2 = 19 here and 26 for the heading above.
    layout->addWidget(
        Label(lines->at(1), QStringLiteral("font-weight:bold; font-size:%1px;").arg(body * 3 / 2)));
    layout->addWidget(Label(lines->at(2)));
    return page;
}

// A settings dialog with the usual controls. A field's label and its value are expected as one
// line, so "Name:" and the text in its box make "Name: Anna Berg".
std::unique_ptr<QWidget> FormScene(Lines* lines)
{
    *lines = {QStringLiteral("Account"),
              QStringLiteral("Name: Anna Berg"),
              QStringLiteral("Server: mail.example.org"),
              QStringLiteral("Check every Hour"),
              QStringLiteral("Keep 25 days"),
              QStringLiteral("Send a copy to me"),
              QStringLiteral("Keep a local backup"),
              QStringLiteral("Plain text"),
              QStringLiteral("Rich text"),
              QStringLiteral("Changes apply after a restart."),
              QStringLiteral("OK Cancel")};
    auto dialog = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(dialog.get());
    auto* group = new QGroupBox(lines->at(0));
    auto* form = new QFormLayout(group);
    // Lets the fields stretch to the width of the form whatever the style prefers.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Name:"), new QLineEdit(QStringLiteral("Anna Berg")));
    form->addRow(QStringLiteral("Server:"), new QLineEdit(QStringLiteral("mail.example.org")));
    auto* often = new QComboBox;
    // Only the current item, the first, is visible in the closed box; the other one is therefore
    // not expected.
    often->addItems({QStringLiteral("Hour"), QStringLiteral("Day")});
    form->addRow(QStringLiteral("Check every"), often);
    auto* days = new QSpinBox;
    // Within the spin box's default range of 0 to 99; a larger value would be cut to 99 and no
    // longer match the expected line. With the suffix it shows "25 days".
    days->setValue(25);
    days->setSuffix(QStringLiteral(" days"));
    form->addRow(QStringLiteral("Keep"), days);
    layout->addWidget(group);
    auto* copy = new QCheckBox(lines->at(5));
    copy->setChecked(true);
    layout->addWidget(copy);
    layout->addWidget(new QCheckBox(lines->at(6)));
    // Radio buttons with the same parent exclude each other, so the picture holds one filled and
    // one empty circle.
    auto* plain = new QRadioButton(lines->at(7));
    plain->setChecked(true);
    layout->addWidget(plain);
    layout->addWidget(new QRadioButton(lines->at(8)));
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    // A small standard icon beside a label, as message lines in dialogs have.
    auto* note = new QHBoxLayout;
    auto* icon = new QLabel;
    // The icon is made as high as a line of text, so it can be mistaken for a letter. It has no
    // entry in the expected lines.
    const int side = QFontMetrics(icon->font()).height();
    icon->setPixmap(
        icon->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(side, side));
    note->addWidget(icon);
    // The label takes all the spare width, which keeps the icon right beside it.
    note->addWidget(Label(lines->at(9)), 1);
    layout->addLayout(note);
    // The order of the two buttons follows the platform's and style's convention; the expected
    // line holds only where OK stands left of Cancel.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // Moved there by the Tab key: the check box gets a focus rectangle.
    dialog->setProperty(kActive, true);
    copy->setFocus();
    return dialog;
}

// Shell text full of bars, brackets, underscores and look-alikes such as I, l and |, light on
// dark. There is no dictionary word to help with many of them.
std::unique_ptr<QWidget> TerminalScene(Lines* lines)
{
    *lines = {QStringLiteral("$ ls -l | grep foo"),
              QStringLiteral("a | b"),
              QStringLiteral("x || y"),
              QStringLiteral("[ -z $X ] && exit 1"),
              QStringLiteral("snake_case_name = 0"),
              QStringLiteral("I/O error on /dev/sda1"),
              QStringLiteral("Il| [x] (done)")};
    auto edit = std::make_unique<QPlainTextEdit>(lines->join(u'\n'));
    // A terminal's letters are of one width: the look's own family where it is one, else
    // the monospaced family of its kin.
    QFont font = QApplication::font();
    // The test goes by the name alone and minds the case. "Noto Sans Mono" stays as it is,
    // "Liberation Serif" becomes Liberation Mono and "Noto Sans" becomes DejaVu Sans Mono.
    if (!font.family().contains(QLatin1String("Mono")))
        font.setFamily(font.family().startsWith(QLatin1String("Liberation"))
                           ? QStringLiteral("Liberation Mono")
                           : QStringLiteral("DejaVu Sans Mono"));
    edit->setFont(font);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::Text, QColor(0xd0, 0xd0, 0xd0));
    edit->setPalette(palette);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured after the font was changed, since the widths of the former family would not fit.
    // The longest line decides, so that none wraps.
    const QFontMetrics metrics(edit->font());
    int width = 0;
    for (const QString& line : *lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // One line height more than there are lines: seven lines get eight, plus 16 pixels for the
    // margins.
    edit->setFixedSize(width + 40, metrics.lineSpacing() * int(lines->size() + 1) + 16);
    return edit;
}

using Builder = std::function<std::unique_ptr<QWidget>(Lines*)>;

// The newer scenes come last, so that the older ones keep their looks (the sizes take turns
// by a scene's place in this list).
const std::vector<std::pair<QString, Builder>>& Builders()
{
    // Built at the first call and kept, so the references and iterators handed out stay valid. The
    // names must differ, as the search takes the first match.
    static const std::vector<std::pair<QString, Builder>> builders = {
        {QStringLiteral("colours"), ColourScene},
        {QStringLiteral("dark-bar-light-page"), TitleBarScene},
        {QStringLiteral("dark-beside-light"), SideBySideScene},
        {QStringLiteral("grey-hints"), HintScene},
        {QStringLiteral("headings"), HeadingScene},
        {QStringLiteral("list-selected-row"), ListScene},
        {QStringLiteral("menu"), MenuScene},
        {QStringLiteral("table-grid"), TableScene},
        {QStringLiteral("tabs"), TabScene},
        {QStringLiteral("tokens"), TokenScene},
        {QStringLiteral("tooltip"), TooltipScene},
        {QStringLiteral("forms"), FormScene},
        {QStringLiteral("terminal"), TerminalScene},
    };
    return builders;
}

} // namespace

// The names in the order of the builders' list; MakeScene accepts each of them.
QStringList SceneNames()
{
    QStringList names;
    for (const auto& [name, builder] : Builders())
        names.append(name);
    return names;
}

// Draws one scene in the given look. An unknown name gives a case with a null image and no lines,
// which the caller has to test for. The application's font stays changed after the return.
SUiCase MakeScene(const QString& scene, const SLook& look)
{
    SUiCase c;
    const auto it = std::find_if(Builders().begin(), Builders().end(),
                                 [&scene](const auto& entry) { return entry.first == scene; });
    if (it == Builders().end())
        return c;
    // Comes before the builder, because builders measure their text and derive sizes from this
    // font while they run.
    QApplication::setFont(FontOf(look));
    // The root and all its children are deleted on return; the image and the lines are what
    // remains.
    std::unique_ptr<QWidget> widget = it->second(&c.expected);
    // Gives the root the size its layout asks for; a root with a fixed size keeps that.
    widget->adjustSize();
    c.strScene = scene;
    // For example "menu Cantarell 13px" at a ratio of 1. The suffix is the same for every ratio
    // above 1.
    c.strName = QStringLiteral("%1 %2 %3px%4")
                    .arg(scene, look.strFamily)
                    .arg(look.nPixelSize)
                    .arg(look.dDevicePixelRatio > 1 ? QStringLiteral(" x2") : QString());
    // A scene that shows keyboard focus (a focus rectangle, a highlighted frame) needs an
    // active window; the others are drawn as the inactive windows they always were.
    c.image = Test::Grab(widget.get(), look.dDevicePixelRatio,
                         widget->property(kActive).toBool() ? Test::EWindow::Active
                                                            : Test::EWindow::Inactive);
    return c;
}

} // namespace Bench
