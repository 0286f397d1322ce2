/*
 * Shows CScanResultDlg with different texts and checks what the field displays, how it looks and
 * what the dialog hands back. A test fills m_strText, and m_doubtful where needed, before show()
 * or exec(); the dialog then puts the text into its field with each CR and LF turned into a line
 * feed of its own. That keeps the length, so ranges counted in the original text still fit the
 * shown one. After the end m_strText holds the rewritten text, whichever way the dialog was
 * closed. Modal runs are driven by a callback set up before exec(), since exec() does not return
 * until the dialog ends.
 */
#include "recognition/ScanResultDlg.h"

#include "res/Texts.h"
#include "support/ModalCheck.h"
#include "vob/DialogUnits.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

class TestScanResultDlg : public QObject
{
    Q_OBJECT
private slots:
    void lineBreaksAreRewritten_data();
    void lineBreaksAreRewritten();
    void endingHandsBackTheShownText_data();
    void endingHandsBackTheShownText();
    void fieldShowsButNeverTakesText();
    void fieldHasTheColoursOfAnEditableField();
    void followsItsTemplate();
    void doubtfulWordsAreUnderlined_data();
    void doubtfulWordsAreUnderlined();
    void underlineStaysOutOfTheText();
};

namespace {

using Ranges = QList<Ocr::SRange>;

/// What each extra selection of the field covers, line breaks as "\n".
QStringList Underlined(const QPlainTextEdit& field)
{
    QStringList texts;
    for (const QTextEdit::ExtraSelection& selection : field.extraSelections())
        texts.append(selection.cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    return texts;
}

} // namespace

// Lets the lists of ranges travel through the test columns.
Q_DECLARE_METATYPE(Ocr::SRange)

void TestScanResultDlg::lineBreaksAreRewritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("CR alone") << QStringLiteral("a\rb") << QStringLiteral("a\nb");
    // Each of the two characters becomes a line feed, so the text stays four characters long.
    // Merging them would shift the doubtful ranges behind the break.
    QTest::newRow("CR LF becomes two") << QStringLiteral("a\r\nb") << QStringLiteral("a\n\nb");
    QTest::newRow("LF CR becomes two") << QStringLiteral("a\n\rb") << QStringLiteral("a\n\nb");
    QTest::newRow("no line break") << QStringLiteral("a b\tc") << QStringLiteral("a b\tc");
    QTest::newRow("empty") << QString() << QString();
    // Five break characters in, five line feeds out, with none trimmed at the ends.
    QTest::newRow("breaks at both ends")
        << QStringLiteral("\r\nx\r\r\n") << QStringLiteral("\n\nx\n\n\n");
}

void TestScanResultDlg::lineBreaksAreRewritten()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ToPlatformLineBreaks(text), shown);
}

// Six ways to end the dialog: Copy and Enter accept, the other four reject. The text handed back
// does not depend on which one it was.
void TestScanResultDlg::endingHandsBackTheShownText_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    const int accepted = QDialog::Accepted;
    const int rejected = QDialog::Rejected;
    QTest::newRow("Copy") << QStringLiteral("copy") << QStringLiteral("one\r\ntwo") << accepted;
    QTest::newRow("Copy, empty") << QStringLiteral("copy") << QString() << accepted;
    QTest::newRow("Enter presses Copy")
        << QStringLiteral("enter") << QStringLiteral("x\ny") << accepted;
    QTest::newRow("Close") << QStringLiteral("close") << QStringLiteral("one\r\ntwo") << rejected;
    QTest::newRow("Esc") << QStringLiteral("escape") << QStringLiteral("a\rb") << rejected;
    QTest::newRow("close box") << QStringLiteral("closebox") << QStringLiteral("a") << rejected;
    // A QPlainTextEdit's toPlainText() turns a no-break space into a plain blank and a line
    // separator into a line feed. The row fails if the dialog takes its text back from there.
    QTest::newRow("non-breaking space survives Copy")
        << QStringLiteral("copy") << QStringLiteral("10\u00A0kg\u2028x") << accepted;
}

void TestScanResultDlg::endingHandsBackTheShownText()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(int, result);

    QWidget owner;
    owner.show();
    CScanResultDlg dlg(&owner);
    dlg.m_strText = text;
    QString shown;
    QWidget* focus = nullptr;
    // Set up first and run while exec() is waiting, so the callback has to close the dialog or
    // exec() would not return. It captures by reference, which works because the locals outlive
    // exec().
    Test::CheckInNextModal(&dlg, [&] {
        shown = dlg.TextField().toPlainText();
        focus = dlg.focusWidget();
        if (how == QLatin1String("copy"))
            dlg.CopyButton().click();
        else if (how == QLatin1String("enter"))
            QTest::keyClick(&dlg, Qt::Key_Return);
        else if (how == QLatin1String("close"))
            dlg.CloseButton().click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.close();
        QVERIFY2(dlg.isHidden(), qPrintable(how + QStringLiteral(" left the dialog open")));
    });

    QCOMPARE(dlg.exec(), result);
    QCOMPARE(dlg.m_strText, ToPlatformLineBreaks(text));
    // Left out for the row with the line separator, where the field's plain text differs from its
    // content by Qt's own replacement.
    if (!text.contains(QChar(0x2028)))
        QCOMPARE(shown, ToPlatformLineBreaks(text));
    // Taken while the dialog was open; the pointer is still good, as dlg lives to the end of the
    // test. The first focus is on Copy, not on the text.
    QCOMPARE(focus, &dlg.CopyButton());
}

void TestScanResultDlg::fieldShowsButNeverTakesText()
{
    CScanResultDlg dlg;
    // One short line and one of 500 characters: two blocks if nothing wraps, and wide enough to
    // need the horizontal scroll bar.
    dlg.m_strText = QStringLiteral("short\n") + QString(500, QLatin1Char('x'));
    // Shown first, because the scroll bar's range comes from the laid-out text.
    dlg.show();
    QPlainTextEdit& field = dlg.TextField();

    QVERIFY(field.isReadOnly());
    QCOMPARE(field.lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(field.document()->blockCount(), 2);
    QCOMPARE(field.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(field.horizontalScrollBar()->maximum() > 0); // the long line runs on, unwrapped
    // Read-only still has to allow selecting by keyboard, or part of the text could not be copied
    // without a mouse.
    QVERIFY(field.textInteractionFlags() & Qt::TextSelectableByKeyboard);

    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("typed"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    // The text has only line feeds, so it can be compared with m_strText without a rewrite.
    QCOMPARE(field.toPlainText(), dlg.m_strText);
    QVERIFY(dlg.isVisible());
}

void TestScanResultDlg::fieldHasTheColoursOfAnEditableField()
{
    // Window and field colours far apart, so that a field drawn like a label (Qt's roles for
    // a read-only field) shows other colours than an editable one.
    const QPalette saved = QApplication::palette();
    // The palette belongs to the whole application. The guard also restores it when a check fails
    // and returns early.
    const auto restore = qScopeGuard([&saved] { QApplication::setPalette(saved); });
    const QColor window(0x40, 0x20, 0x20), windowText(0xff, 0xff, 0x00);
    const QColor base(0xd0, 0xf0, 0xd0), text(0x00, 0x00, 0xa0);
    QPalette palette = saved;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, windowText);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    // Set before the dialog is made, so its widgets start out with these colours.
    QApplication::setPalette(palette);

    CScanResultDlg dlg;
    dlg.m_strText = QStringLiteral("MMMM WWWW\nMMMM");
    dlg.show();
    const QPlainTextEdit& field = dlg.TextField();

    QCOMPARE(field.backgroundRole(), QPalette::Base);
    QCOMPARE(field.foregroundRole(), QPalette::Text);
    QCOMPARE(field.viewport()->backgroundRole(), QPalette::Base);
    // What shows: the field's ground, the letters in the field's text colour, nothing in the
    // window's colours.
    const QImage shot = field.viewport()->grab().toImage();
    // Near the bottom right corner, where two short lines leave nothing but ground.
    QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() - 2), base);
    // Counts the pixels of each colour. The alpha byte is forced to opaque, as QColor::rgb() has
    // it, so the lookups below find their keys.
    QMap<QRgb, int> colours;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++colours[shot.pixel(x, y) | 0xff000000];
    // Smoothed letter edges have mixed colours; the broad strokes of M and W leave enough pixels
    // in the pure text colour.
    QVERIFY(colours.value(text.rgb()) > 20);
    QCOMPARE(colours.value(window.rgb()), 0);
    QCOMPARE(colours.value(windowText.rgb()), 0);
}

// Measures are in dialog units, which depend on the font, so they are converted with the dialog's
// own font. They fit together: the field ends at 7 + 302 = 309, leaving 7 of 316, and the buttons
// span 100 to 216, leaving 100 on either side. The dialog is not shown here, so the constructor
// alone has to place everything.
void TestScanResultDlg::followsItsTemplate()
{
    CScanResultDlg dlg;
    const Vob::CDialogUnits units(dlg.font());
    QCOMPARE(dlg.windowTitle(), Res::DialogText(Res::IDD_SCANRESULT, Res::IDC_CAPTION));
    // The literal guards the text itself; the line before would also pass if the resource had
    // changed.
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Screen Scan Result"));
    QCOMPARE(dlg.size(), units.Size(316, 133));
    QCOMPARE(dlg.TextField().geometry(), units.Rect(7, 7, 302, 101));
    QCOMPARE(dlg.CopyButton().geometry(), units.Rect(100, 112, 50, 14));
    QCOMPARE(dlg.CloseButton().geometry(), units.Rect(166, 112, 50, 14));
    QCOMPARE(dlg.CopyButton().text(), QStringLiteral("Copy"));
    QCOMPARE(dlg.CloseButton().text(), QStringLiteral("Close"));
    QVERIFY(dlg.CopyButton().isDefault());
    QVERIFY(dlg.isModal());
    QVERIFY(dlg.m_strText.isEmpty());
}

void TestScanResultDlg::doubtfulWordsAreUnderlined_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Ranges>("doubtful");
    QTest::addColumn<QStringList>("underlined");
    QTest::newRow("after LF") << QStringLiteral("ab\ncd") << Ranges{{3, 5}}
                              << QStringList{QStringLiteral("cd")};
    // "cd" is at 4 to 6 because CR and LF count one each. With the pair shown as one break the
    // mark would slip and cover only "d".
    QTest::newRow("after CR LF") << QStringLiteral("ab\r\ncd") << Ranges{{4, 6}}
                                 << QStringList{QStringLiteral("cd")};
    QTest::newRow("after a lone CR")
        << QStringLiteral("ab\rcd") << Ranges{{3, 5}} << QStringList{QStringLiteral("cd")};
    QTest::newRow("after LF CR") << QStringLiteral("ab\n\rcd") << Ranges{{4, 6}}
                                 << QStringList{QStringLiteral("cd")};
    QTest::newRow("at the start") << QStringLiteral("ab cd\r\n") << Ranges{{0, 2}}
                                  << QStringList{QStringLiteral("ab")};
    // Five break characters lie between "x" and "ab", plus "y" and "z", which puts "ab" at 8 to
    // 10. A slip at any kind of break would show at the end.
    QTest::newRow("at the end, after breaks of every kind")
        << QStringLiteral("x\r\ny\rz\n\rab") << Ranges{{0, 1}, {8, 10}}
        << QStringList{QStringLiteral("x"), QStringLiteral("ab")};
    QTest::newRow("over a line end")
        << QStringLiteral("ab\r\ncd") << Ranges{{1, 5}} << QStringList{QStringLiteral("b\n\nc")};
    // The letter takes two UTF-16 units, 2 and 3, and "y" is at 4. Ranges count units, not
    // letters, so the mark runs from 2 to 5.
    QTest::newRow("letter beyond 16 bits") << QStringLiteral("x \U0001D400y z") << Ranges{{2, 5}}
                                           << QStringList{QStringLiteral("\U0001D400y")};
    // The text is five long: {4, 99} is cut to {4, 5}, which is "c". {2, 2} is empty, {3, 2} is
    // reversed and {7, 9} lies beyond the end, so none of them makes a selection.
    QTest::newRow("beyond the end cut, empty and reversed left out")
        << QStringLiteral("a b c") << Ranges{{0, 1}, {2, 2}, {3, 2}, {4, 99}, {7, 9}}
        << QStringList{QStringLiteral("a"), QStringLiteral("c")};
    QTest::newRow("none") << QStringLiteral("a b") << Ranges{} << QStringList{};
}

void TestScanResultDlg::doubtfulWordsAreUnderlined()
{
    QFETCH(QString, text);
    QFETCH(Ranges, doubtful);
    QFETCH(QStringList, underlined);
    CScanResultDlg dlg;
    dlg.m_strText = text;
    dlg.m_doubtful = doubtful;

    dlg.show();

    const QPlainTextEdit& field = dlg.TextField();
    // The marks must not change the text they are laid over.
    QCOMPARE(field.toPlainText(), ToPlatformLineBreaks(text));
    QCOMPARE(Underlined(field), underlined);
    for (const QTextEdit::ExtraSelection& selection : field.extraSelections()) {
        QCOMPARE(selection.format.underlineStyle(), QTextCharFormat::WaveUnderline);
        const QColor colour = selection.format.underlineColor();
        // Hue is in degrees and saturation goes up to 255. A grey has hue -1 and fails as well.
        QVERIFY2(colour.hslHue() >= 20 && colour.hslHue() <= 40 && colour.hslSaturation() > 200,
                 qPrintable(colour.name())); // orange
        // Only the line: the words keep their colour and ground.
        QVERIFY(!selection.format.hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(!selection.format.hasProperty(QTextFormat::BackgroundBrush));
    }
}

void TestScanResultDlg::underlineStaysOutOfTheText()
{
    const QString text = QStringLiteral("Code: QX7742\r\nRef 10\u00A0kg");
    QWidget owner;
    owner.show();
    CScanResultDlg dlg(&owner);
    dlg.m_strText = text;
    // "QX7742" is 6 to 12. The CR LF takes 12 and 13, so the second line starts at 14 and "10",
    // no-break space, "kg" is 18 to 23.
    dlg.m_doubtful = {{6, 12}, {18, 23}};
    QString copiedFromField;
    Test::CheckInNextModal(&dlg, [&] {
        dlg.TextField().selectAll();
        dlg.TextField().copy();
        // The HTML form is the one that could carry an underline; plain text would hide it.
        copiedFromField = QGuiApplication::clipboard()->mimeData()->html();
        dlg.CopyButton().click();
        QVERIFY2(dlg.isHidden(), "Copy left the dialog open");
    });

    QCOMPARE(dlg.exec(), int(QDialog::Accepted));

    QCOMPARE(dlg.m_strText, ToPlatformLineBreaks(text));
    // The marks are still there after the dialog has closed. The no-break space shows too, since a
    // cursor's selected text keeps it where toPlainText() would not.
    QCOMPARE(Underlined(dlg.TextField()),
             (QStringList{QStringLiteral("QX7742"), QStringLiteral("10\u00A0kg")}));
    QVERIFY(dlg.TextField().isReadOnly());
    // The document itself carries no underline, so nothing copied from the field does.
    for (QTextBlock block = dlg.TextField().document()->begin(); block.isValid();
         block = block.next()) {
        // A block's text formats come from the document and leave out extra selections, so a wave
        // found here would mean the mark was written into the text.
        for (const QTextLayout::FormatRange& range : block.textFormats())
            QCOMPARE(range.format.underlineStyle(), QTextCharFormat::NoUnderline);
    }
    QVERIFY2(!copiedFromField.contains(QLatin1String("underline")), qPrintable(copiedFromField));
}

// The dialog, the clipboard and the palette need a full application with widgets, unlike the pure
// text tests.
QTEST_MAIN(TestScanResultDlg)
#include "tst_ScanResultDlg.moc"
