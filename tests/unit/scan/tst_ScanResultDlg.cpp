/*
 * Drives the dialog that shows scanned text: how line breaks are rewritten, what each way of
 * ending it returns, that its field cannot be edited, and that its layout matches the template. A
 * caller sets m_strText before the dialog is shown, the field then displays it, and after exec()
 * the caller reads m_strText back. The expected text comes from ToPlatformLineBreaks(), which has
 * a table of its own here.
 */
#include "recognition/ScanResultDlg.h"

#include "res/Texts.h"
#include "vob/DialogUnits.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

class TestScanResultDlg : public QObject
{
    Q_OBJECT
private slots:
    void lineBreaksAreRewritten_data();
    void lineBreaksAreRewritten();
    void endingHandsBackTheShownText_data();
    void endingHandsBackTheShownText();
    void fieldShowsButNeverTakesText();
    void followsItsTemplate();
};

void TestScanResultDlg::lineBreaksAreRewritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("CR alone") << QStringLiteral("a\rb") << QStringLiteral("a\nb");
    // CR and LF each count as a break of their own, so the pair turns into two line feeds.
    QTest::newRow("CR LF becomes two") << QStringLiteral("a\r\nb") << QStringLiteral("a\n\nb");
    QTest::newRow("LF CR becomes two") << QStringLiteral("a\n\rb") << QStringLiteral("a\n\nb");
    QTest::newRow("no line break") << QStringLiteral("a b\tc") << QStringLiteral("a b\tc");
    QTest::newRow("empty") << QString() << QString();
    // Two break characters before the x and three after it give two and three line feeds.
    QTest::newRow("breaks at both ends")
        << QStringLiteral("\r\nx\r\r\n") << QStringLiteral("\n\nx\n\n\n");
}

void TestScanResultDlg::lineBreaksAreRewritten()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ToPlatformLineBreaks(text), shown);
}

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
    // QPlainTextEdit::toPlainText() turns a non-breaking space into a plain one and U+2028 into a
    // line feed, so this row fails if m_strText is filled from it.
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
    // Queued before exec() because exec() blocks; the lambda runs once the dialog's own event loop
    // is turning. It only records values: a failing check in here would return before the dialog
    // is ended, and exec() would go on waiting.
    QTimer::singleShot(0, &dlg, [&] {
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
    });

    QCOMPARE(dlg.exec(), result);
    // Holds for the rejected rows too: after Esc, "a\rb" comes back as "a\nb" and not as it was
    // set.
    QCOMPARE(dlg.m_strText, ToPlatformLineBreaks(text));
    if (!text.contains(QChar(0x2028)))
        QCOMPARE(shown, ToPlatformLineBreaks(text));
    QCOMPARE(focus, &dlg.CopyButton());
}

void TestScanResultDlg::fieldShowsButNeverTakesText()
{
    CScanResultDlg dlg;
    // One short line and one of 500 letters make two blocks, the second wider than the field.
    dlg.m_strText = QStringLiteral("short\n") + QString(500, QLatin1Char('x'));
    dlg.show();
    QPlainTextEdit& field = dlg.TextField();

    QVERIFY(field.isReadOnly());
    QCOMPARE(field.lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(field.document()->blockCount(), 2);
    QCOMPARE(field.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(field.horizontalScrollBar()->maximum() > 0); // the long line runs on, unwrapped
    QVERIFY(field.textInteractionFlags() & Qt::TextSelectableByKeyboard);

    field.setFocus();
    // Keys that a read-only field ignores travel on to the dialog, so both are checked afterwards:
    // the text is unchanged and the dialog still open.
    QTest::keyClicks(&field, QStringLiteral("typed"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.toPlainText(), dlg.m_strText);
    QVERIFY(dlg.isVisible());

    // The colours of an editable field, not greyed like a label.
    const QPlainTextEdit editable;
    QCOMPARE(field.viewport()->backgroundRole(), QPalette::Base);
    QCOMPARE(field.palette().color(QPalette::Active, QPalette::Base),
             editable.palette().color(QPalette::Active, QPalette::Base));
    QCOMPARE(field.palette().color(QPalette::Inactive, QPalette::Text),
             editable.palette().color(QPalette::Inactive, QPalette::Text));
}

void TestScanResultDlg::followsItsTemplate()
{
    CScanResultDlg dlg;
    // Template units are converted with the dialog's own font, so the expected pixel sizes follow
    // the font in use.
    const Vob::CDialogUnits units(dlg.font());
    QCOMPARE(dlg.windowTitle(), Res::DialogText(Res::IDD_SCANRESULT, Res::IDC_CAPTION));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Screen Scan Result"));
    QCOMPARE(dlg.size(), units.Size(316, 133));
    // The field leaves 7 units on either side: 7 + 302 + 7 = 316. The buttons span 100 to 216,
    // which leaves 100 on both sides, and end 7 above the bottom: 112 + 14 + 7 = 133.
    QCOMPARE(dlg.TextField().geometry(), units.Rect(7, 7, 302, 101));
    QCOMPARE(dlg.CopyButton().geometry(), units.Rect(100, 112, 50, 14));
    QCOMPARE(dlg.CloseButton().geometry(), units.Rect(166, 112, 50, 14));
    QCOMPARE(dlg.CopyButton().text(), QStringLiteral("Copy"));
    QCOMPARE(dlg.CloseButton().text(), QStringLiteral("Close"));
    // The default button is the one that Enter presses.
    QVERIFY(dlg.CopyButton().isDefault());
    QVERIFY(dlg.isModal());
    QVERIFY(dlg.m_strText.isEmpty());
}

QTEST_MAIN(TestScanResultDlg)
#include "tst_ScanResultDlg.moc"
