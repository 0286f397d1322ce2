// Writes the Qt cases of the screens benchmark: real widgets (Fusion style, the offscreen
// platform) drawn by the ui_accuracy scenes in fonts and scales of their own, each placed on
// a 1920x1080 screen, with the text it shows.
// Usage: bench_screens_qt [--only TEXT] <cases folder>
#include "ui_accuracy/UiScenes.h"

#include <QApplication>
#include <QColor>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// One picture to write. The scene must be a name that MakeScene knows, or the case gets no picture
// and counts as a failure.
struct SQtCase
{
    const char* pszScene;
    /// The kind of scene in the benchmark's table.
    const char* pszKind;
    const char* pszFamily;
    // Before scaling: 13 at 150 percent gives letters of 19.5 screen pixels.
    int nPixelSize;
    int nScalePercent;
    bool bDark;
};

// Scene, theme, scale and family make up a case's id and folder. Two entries that differ only in
// kind or pixel size would write over each other.
constexpr SQtCase kCases[] = {
    {"menu", "menu", "Cantarell", 13, 100, false},
    {"menu", "menu", "Noto Sans", 13, 150, true},
    {"table-grid", "table", "Open Sans", 13, 100, true},
    {"table-grid", "table", "Noto Serif", 12, 200, false},
    {"forms", "dialog", "Noto Sans", 13, 100, false},
    {"forms", "dialog", "Cantarell", 15, 150, true},
    {"headings", "headings", "Noto Serif", 13, 200, true},
    {"terminal", "terminal", "Fira Code", 13, 100, false},
};

QPalette DarkPalette()
{
    QPalette palette;
    const QColor window(0x2d, 0x2d, 0x2d), base(0x1e, 0x1e, 0x1e), text(0xe8, 0xe8, 0xe8);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    // Fusion etches disabled text with the light colour; a dark theme leaves it flat.
    palette.setColor(QPalette::Disabled, QPalette::Light, window);
    palette.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    // Setting a role without a group sets it for all groups, so these disabled colours must come
    // after the general ones above or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return palette;
}

// Replaces the file's content. The folder must exist already; false means that the file couldn't
// be opened. The temporary stream flushes at the end of its statement, before the file closes.
bool WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream(&file) << text;
    return true;
}

} // namespace

// Writes a folder for each case. A failed case is reported and the others still run; the exit code
// is then 1, while wrong usage gives 2 before anything is written.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Only the cases whose id contains the text."),
                                  QStringLiteral("text"));
    parser.addOption(only);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The cases folder."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        fprintf(stderr, "usage: bench_screens_qt [--only TEXT] <cases folder>\n");
        return 2;
    }
    const QString folder = parser.positionalArguments().constFirst();

    // The margin must not exceed the left and top offsets, or the region would begin off the
    // screen. Here it begins at 50,30.
    constexpr int kScreenW = 1920, kScreenH = 1080, kLeft = 60, kTop = 40, kMargin = 10;
    int failures = 0;
    for (const SQtCase& entry : kCases) {
        const QString family = QString::fromLatin1(entry.pszFamily);
        // The fourth entry, for example, becomes qt-table-grid-en-light-200-notoserif. --only
        // matches any part of this.
        const QString id = QStringLiteral("qt-%1-en-%2-%3-%4")
                               .arg(QString::fromLatin1(entry.pszScene),
                                    entry.bDark ? QStringLiteral("dark") : QStringLiteral("light"))
                               .arg(entry.nScalePercent)
                               .arg(family.toLower().remove(u' '));
        if (parser.isSet(only) && !id.contains(parser.value(only)))
            continue;
        // Set before the widgets are made, and for light cases too, since the application's
        // palette would otherwise stay dark from the case before.
        QApplication::setPalette(entry.bDark ? DarkPalette()
                                             : QApplication::style()->standardPalette());
        const Bench::SLook look{family, entry.nPixelSize, entry.nScalePercent / 100.0};
        const Bench::SUiCase c = Bench::MakeScene(QString::fromLatin1(entry.pszScene), look);
        if (c.image.isNull()) {
            fprintf(stderr, "%s: no picture\n", qPrintable(id));
            ++failures;
            continue;
        }
        // The widget's window on a desktop of the theme's window colour, as a screen shows it.
        QImage screen(kScreenW, kScreenH, QImage::Format_RGB32);
        // Slightly darker than the window, so that the widget's edge stands out: the dark theme's
        // 45 becomes about 39.
        screen.fill(QApplication::palette().window().color().darker(115));
        QImage widget = c.image;
        // Makes the painter copy pixel for pixel. An image with a ratio of 2 would be drawn at
        // half its size and lose the scale under test.
        widget.setDevicePixelRatio(1.0);
        QPainter(&screen).drawImage(kLeft, kTop, widget);
        const int x = kLeft - kMargin, y = kTop - kMargin;
        // The widget with its margin on both sides, cut off before the screen's last column. A
        // widget 400 wide gives 420; the most possible from x 50 is 1869.
        const int w = std::min(widget.width() + 2 * kMargin, kScreenW - 1 - x);
        const int h = std::min(widget.height() + 2 * kMargin, kScreenH - 1 - y);

        const QString dir = folder + u'/' + id;
        QDir().mkpath(dir);
        // Stops at the first file that can't be written. A folder that couldn't be made shows up
        // here as well, as a failed save of the picture.
        const bool ok =
            screen.save(dir + QStringLiteral("/screen.png"), "PNG") &&
            WriteText(dir + QStringLiteral("/case.tsv"),
                      QStringLiteral("%1 toolkit eng %2 %3 %4 %5\n")
                          .arg(id)
                          .arg(x)
                          .arg(y)
                          .arg(w)
                          .arg(h)) &&
            WriteText(dir + QStringLiteral("/gt.txt"), c.expected.join(u'\n') + u'\n') &&
            WriteText(dir + QStringLiteral("/kind"), QString::fromLatin1(entry.pszKind) + u'\n');
        if (!ok) {
            fprintf(stderr, "%s: cannot write %s\n", qPrintable(id), qPrintable(dir));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
