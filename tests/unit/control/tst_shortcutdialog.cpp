/*
 * Drives the dialog that asks for a global shortcut, with a fake in place of the desktop's key
 * binding. A key press goes to the dialog, which either refuses it itself or passes it to the
 * fake; the fake's answer then closes the dialog or leaves it open with a status text. The tests
 * compare three things after a press: what the fake was asked, how the dialog ended and what it
 * says. They also cover an answer that comes later and a desktop that cannot bind at all.
 */
#include "FakeShortcut.h"

#include "control/ShortcutDialog.h"

#include <QTest>

using EBind = Platform::CGlobalShortcut::EBind;
// Lets the enum travel through QVariant, which the data columns and QFETCH use. It has to stand at
// global scope, before the first use.
Q_DECLARE_METATYPE(EBind)

class TestShortcutDialog : public QObject
{
    Q_OBJECT
private slots:
    void keysPressedAreBoundOrSaid_data();
    void keysPressedAreBoundOrSaid();
    void escapeCancelsWithoutAsking();
    void waitsForTheDesktopsAnswer();
    void aDesktopWithoutBindingExplainsAtOnce();
};

void TestShortcutDialog::keysPressedAreBoundOrSaid_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<EBind>("answer");
    QTest::addColumn<bool>("asked");    // the desktop was asked to bind
    QTest::addColumn<bool>("accepted"); // the dialog ended with the keys
    QTest::addColumn<QString>("keys");  // what Keys() gives then (portable text)
    QTest::addColumn<QString>("said");  // a part of what the open dialog says; empty: nothing
    // Key and modifiers go through the table as int and are cast back where the key is pressed.
    const int ctrlAlt = int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("free key") << int(Qt::Key_K) << ctrlAlt << EBind::Bound << true << true
                              << QStringLiteral("Ctrl+Alt+K") << QString();
    QTest::newRow("Super and Shift")
        << int(Qt::Key_T) << int(Qt::MetaModifier | Qt::ShiftModifier) << EBind::Bound << true
        << true << QStringLiteral("Meta+Shift+T") << QString();
    // Unlike a letter, a function key types nothing, so it is accepted without a modifier.
    QTest::newRow("a function key alone") << int(Qt::Key_F9) << 0 << EBind::Bound << true << true
                                          << QStringLiteral("F9") << QString();
    // In the rows that are not accepted, the expected keys are Ctrl+X, the shortcut bound before
    // the dialog opened.
    QTest::newRow("held by another program")
        << int(Qt::Key_J) << ctrlAlt << EBind::Taken << true << false << QStringLiteral("Ctrl+X")
        << QStringLiteral("Ctrl+Alt+J is held by another program");
    // When the desktop refuses, the message names the command the user can bind in the desktop's
    // own way.
    QTest::newRow("refused by the desktop")
        << int(Qt::Key_J) << ctrlAlt << EBind::NotOffered << true << false
        << QStringLiteral("Ctrl+X") << QStringLiteral("quillion --region");
    // The fake would answer Bound, so a refusal can come from the dialog's own check alone.
    QTest::newRow("a letter alone would take it from typing")
        << int(Qt::Key_T) << 0 << EBind::Bound << false << false << QStringLiteral("Ctrl+X")
        << QStringLiteral("cannot be a shortcut");
    QTest::newRow("Shift and a letter too")
        << int(Qt::Key_T) << int(Qt::ShiftModifier) << EBind::Bound << false << false
        << QStringLiteral("Ctrl+X") << QStringLiteral("cannot be a shortcut");
    // Pressing Ctrl on the way to a combination must not bring up the refusal, so the status stays
    // empty.
    QTest::newRow("a modifier alone waits for its key")
        << int(Qt::Key_Control) << int(Qt::ControlModifier) << EBind::Bound << false << false
        << QStringLiteral("Ctrl+X") << QString();
    // Removing also goes through the fake, as a request with an empty key sequence, and closes the
    // dialog like a successful binding.
    QTest::newRow("Backspace removes the shortcut")
        << int(Qt::Key_Backspace) << 0 << EBind::Bound << true << true << QString() << QString();
}

void TestShortcutDialog::keysPressedAreBoundOrSaid()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(EBind, answer);
    QFETCH(bool, asked);
    QFETCH(bool, accepted);
    QFETCH(QString, keys);
    QFETCH(QString, said);
    CFakeShortcut shortcut(EBind::Bound);
    // Gives the fake an earlier shortcut while it still answers Bound; the row's answer is set
    // afterwards, so it applies to the dialog's request alone.
    shortcut.Bind(QKeySequence(QStringLiteral("Ctrl+X")));
    shortcut.SetAnswer(answer);
    CShortcutDlg dialog(shortcut);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The binding of Ctrl+X above already counts as one request, so one means the dialog asked
    // nothing.
    QCOMPARE(shortcut.Asked().size(), asked ? 2 : 1);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // The result code of an open dialog equals Rejected, so visibility is what tells "still open"
    // from "cancelled".
    QCOMPARE(dialog.isVisible(), !accepted);
    if (accepted)
        QCOMPARE(dialog.Keys().toString(QKeySequence::PortableText), keys);
    // What was bound before stays when the new keys are not given.
    QCOMPARE(shortcut.Keys().toString(QKeySequence::PortableText), keys);
    if (accepted)
        return;
    if (said.isEmpty())
        QVERIFY2(dialog.StatusText().isEmpty(), qPrintable(dialog.StatusText()));
    else
        QVERIFY2(dialog.StatusText().contains(said), qPrintable(dialog.StatusText()));
}

void TestShortcutDialog::escapeCancelsWithoutAsking()
{
    CFakeShortcut shortcut;
    CShortcutDlg dialog(shortcut);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    // This fake had nothing bound beforehand, so the list of requests must be empty, not one long
    // as in the table test.
    QVERIFY(shortcut.Asked().isEmpty());
}

void TestShortcutDialog::waitsForTheDesktopsAnswer()
{
    // A portal answers once the user has confirmed on the desktop's side.
    CFakeShortcut shortcut(EBind::Bound, true, true);
    CShortcutDlg dialog(shortcut);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    // The key press returns before the answer is there. Until then the dialog stays open and names
    // the keys it is waiting for.
    QVERIFY(dialog.isVisible());
    QVERIFY2(dialog.StatusText().contains(QStringLiteral("Ctrl+Alt+K")),
             qPrintable(dialog.StatusText()));
    // Runs the event loop until the late answer arrives; a plain QVERIFY would check too early.
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Keys(), QKeySequence(QStringLiteral("Ctrl+Alt+K")));
}

void TestShortcutDialog::aDesktopWithoutBindingExplainsAtOnce()
{
    CFakeShortcut shortcut(EBind::NotOffered, false);
    CShortcutDlg dialog(shortcut);
    // Checked before show(): the explanation is there from construction, without any key press.
    QVERIFY2(dialog.StatusText().contains(QStringLiteral("own settings")) &&
                 dialog.StatusText().contains(QStringLiteral("quillion --region")),
             qPrintable(dialog.StatusText()));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    // A combination that would be fine elsewhere is not passed on, and the dialog stays open with
    // its explanation.
    QVERIFY(shortcut.Asked().isEmpty());
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestShortcutDialog)
#include "tst_shortcutdialog.moc"
