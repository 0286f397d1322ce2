/*
 * Turns key sequences read from portable text into an X11 keysym with modifier mask and into a
 * portal trigger, and checks which single keys may act as a global shortcut. A method ending in
 * _data fills a table, and Qt Test runs the method it is named after once per row, where QFETCH
 * picks the values by column name. A new case therefore needs only a new row, with its values in
 * the order the columns were added.
 */
#include "platform/ShortcutKeys.h"

#include <QTest>

class TestShortcutKeys : public QObject
{
    Q_OBJECT
private slots:
    void keysInBothForms_data();
    void keysInBothForms();
    void whatMayBeAGlobalKey_data();
    void whatMayBeAGlobalKey();
};

void TestShortcutKeys::keysInBothForms_data()
{
    QTest::addColumn<QString>("keys");    // Qt's portable text, as the settings keep it
    QTest::addColumn<bool>("x11");        // has an X11 form
    QTest::addColumn<uint>("keysym");     // X11: the key's symbol
    QTest::addColumn<uint>("modifiers");  // X11: Shift 1, Control 4, Mod1 8, Mod4 64
    QTest::addColumn<QString>("trigger"); // the portal's preferred trigger; empty: none
    // The mask 0x41 is Mod4 (64) plus Shift (1). The keysym stays 0x74, the small t, as Shift is
    // told by the mask alone.
    QTest::newRow("Super+Shift+T: the small letter")
        << QStringLiteral("Meta+Shift+T") << true << 0x74u << 0x41u
        << QStringLiteral("SHIFT+LOGO+t");
    QTest::newRow("Ctrl+Alt+K") << QStringLiteral("Ctrl+Alt+K") << true << 0x6bu << 0x0cu
                                << QStringLiteral("CTRL+ALT+k");
    QTest::newRow("a digit") << QStringLiteral("Ctrl+5") << true << 0x35u << 0x04u
                             << QStringLiteral("CTRL+5");
    // F1 is 0xffbe, so F12 is 0xffbe + 11 = 0xffc9.
    QTest::newRow("F12: function keys count from 0xffbe")
        << QStringLiteral("F12") << true << 0xffc9u << 0u << QStringLiteral("F12");
    QTest::newRow("Print") << QStringLiteral("Print") << true << 0xff61u << 0u
                           << QStringLiteral("Print");
    QTest::newRow("Page Down is Next to X11")
        << QStringLiteral("Ctrl+PgDown") << true << 0xff56u << 0x04u << QStringLiteral("CTRL+Next");
    // The two forms are independent: this key has a keysym, 0xe4 for the small ä, and yet no
    // portal trigger.
    QTest::newRow("Ä: the Latin-1 small letter")
        << QStringLiteral("Ctrl+\u00c4") << true << 0xe4u << 0x04u << QString();
    QTest::newRow("empty") << QString() << false << 0u << 0u << QString();
    QTest::newRow("a key X11 has no symbol for here")
        << QStringLiteral("Ctrl+Launch (0)") << false << 0u << 0u << QString();
}

void TestShortcutKeys::keysInBothForms()
{
    QFETCH(QString, keys);
    QFETCH(bool, x11);
    QFETCH(uint, keysym);
    QFETCH(uint, modifiers);
    QFETCH(QString, trigger);
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    const std::optional<Platform::SX11Key> key = Platform::X11KeyOf(sequence);
    QCOMPARE(key.has_value(), x11);
    // A mismatch has already ended the test above, so an empty optional here is the expected
    // answer and there is nothing more to compare on the X11 side.
    if (key) {
        QCOMPARE(key->keysym, keysym);
        // QCOMPARE wants the same type on both sides, hence the cast to the column's uint.
        QCOMPARE(uint(key->modifiers), modifiers);
    }
    QCOMPARE(Platform::PortalTrigger(sequence), trigger);
}

void TestShortcutKeys::whatMayBeAGlobalKey_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("a letter alone takes it from typing") << QStringLiteral("T") << false;
    // Shift does not count as a modifier that frees a letter, as Shift+T still types a T.
    QTest::newRow("a capital letter too") << QStringLiteral("Shift+T") << false;
    QTest::newRow("with Ctrl") << QStringLiteral("Ctrl+T") << true;
    QTest::newRow("with Alt") << QStringLiteral("Alt+T") << true;
    QTest::newRow("with Super") << QStringLiteral("Meta+T") << true;
    QTest::newRow("a function key alone") << QStringLiteral("F9") << true;
    QTest::newRow("Print alone") << QStringLiteral("Print") << true;
    QTest::newRow("Space alone") << QStringLiteral("Space") << false;
    // The key itself is a modifier here, so holding Ctrl does not make it allowed as it does for
    // Ctrl+T.
    QTest::newRow("Ctrl alone") << QStringLiteral("Ctrl+Ctrl") << false;
}

void TestShortcutKeys::whatMayBeAGlobalKey()
{
    QFETCH(QString, keys);
    QFETCH(bool, allowed);
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    // A text that fails to parse would give an empty sequence, whose first key means nothing; the
    // row then fails here and not with a misleading answer below.
    QVERIFY(!sequence.isEmpty());
    QCOMPARE(Platform::IsGlobalShortcutKey(sequence[0]), allowed);
}

QTEST_GUILESS_MAIN(TestShortcutKeys)
#include "tst_ShortcutKeys.moc"
