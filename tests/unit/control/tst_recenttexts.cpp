/*
 * Exercises the list of recently read texts and the menu that shows it, with files in a temporary
 * folder. The list works in memory until keeping is switched on; from then on the JSON file
 * follows it, and a later list object reads that file back. The tests therefore check both the
 * list's order and whether the file exists after a change. The menu sits on top of such a list,
 * takes its settings from a profile, and is loaded before texts are added and rebuilt before its
 * entries are read.
 */
#include "control/RecentTexts.h"
#include "vob/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestRecentTexts : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row. Emplacing again destroys the previous
    // folder with its files, so no test sees texts another one left on disk.
    void init() { m_dir.emplace(); }

    /// Newest first; a text read again moves up instead of standing twice; ten at most.
    void keepsTheLastTenNewestFirst()
    {
        // SetKept is not called in this test, which is why no file may appear at its end.
        CRecentTexts recent(Path());
        QString error;
        // Two more than the limit: texts 1 and 2 fall off the end, leaving 12 down to 3.
        for (int i = 1; i <= 12; ++i)
            QVERIFY(recent.Add(QStringLiteral("text %1").arg(i), &error));
        // Text 5 is still in the list, so it moves to the front and nothing drops out: 5, 12, 11
        // and so on down to 3, still ten.
        QVERIFY(recent.Add(QStringLiteral("text 5"), &error));
        QVERIFY(recent.Add(QString(), &error)); // nothing read is nothing to keep
        QCOMPARE(recent.Texts().size(), CRecentTexts::kMaxTexts);
        QCOMPARE(recent.Texts().first(), QStringLiteral("text 5"));
        QCOMPARE(recent.Texts().at(1), QStringLiteral("text 12"));
        QCOMPARE(recent.Texts().count(QStringLiteral("text 5")), 1);
        // QStringList::contains compares whole entries, so "text 12" does not count as a match
        // here.
        QVERIFY(!recent.Texts().contains(QStringLiteral("text 2")));
        // Not kept: nothing on the disk.
        QVERIFY(!QFileInfo::exists(Path()));
    }

    /// Kept: a file only the user can read, which the next run reads; off again or
    /// cleared, the file goes.
    void keptTextsOutliveTheRun()
    {
        QString error;
        {
            // The inner scope ends this list before the next one is built, so the texts can reach
            // the second list through the file alone.
            CRecentTexts recent(Path());
            QVERIFY(recent.Add(QStringLiteral("first\nwith a second line"), &error));
            // "first" was added before this call and must still reach the file, so switching on
            // writes what the list already holds.
            QVERIFY(recent.SetKept(true, true, &error));
            QVERIFY(recent.Add(QStringLiteral("second"), &error));
        }
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(Path()).constData(), &status), 0);
        // The mask strips the file type bits that stat also returns in st_mode, leaving the
        // permissions.
        QCOMPARE(status.st_mode & 0777, mode_t(0600));

        CRecentTexts next(Path());
        // Added while the file has not been read yet. Switching on must put the stored texts
        // behind this one, neither replacing it nor being overwritten by it.
        QVERIFY(next.Add(QStringLiteral("read before the setting was read"), &error));
        QVERIFY(next.SetKept(true, true, &error));
        QCOMPARE(next.Texts(), (QStringList{QStringLiteral("read before the setting was read"),
                                            QStringLiteral("second"),
                                            QStringLiteral("first\nwith a second line")}));
        QVERIFY(next.Clear(&error));
        QVERIFY(next.Texts().isEmpty());
        QVERIFY(!QFileInfo::exists(Path()));
        // Clearing removes the file but leaves keeping switched on, so the next text creates the
        // file again.
        QVERIFY(next.Add(QStringLiteral("again"), &error));
        QVERIFY(QFileInfo::exists(Path()));
        // Switching off removes the file alone; the list in memory keeps its text, as the last
        // check shows.
        QVERIFY(next.SetKept(false, false, &error));
        QVERIFY(!QFileInfo::exists(Path()));
        QCOMPARE(next.Texts(), QStringList{QStringLiteral("again")});
    }

    /// A file that is not a list of ours gives an empty list, never a crash.
    void aDamagedFileIsAnEmptyList_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The length is given because the content starts with a zero byte, which would otherwise
        // end the array at once. Five counts the literal's closing zero too.
        QTest::newRow("not JSON") << QByteArray("\x00\xff{[", 5);
        QTest::newRow("no texts") << QByteArray("{\"other\": 1}");
        // The key is right and the value is an array, but a number, null, an object and an empty
        // string each have to be skipped.
        QTest::newRow("texts of another kind") << QByteArray("{\"texts\": [1, null, {}, \"\"]}");
        QTest::newRow("a list alone") << QByteArray("[\"a\"]");
    }
    void aDamagedFileIsAnEmptyList()
    {
        QFETCH(QByteArray, content);
        // The path lies in a subfolder that a fresh temporary folder lacks, and QFile does not
        // create folders.
        QVERIFY(QDir().mkpath(QFileInfo(Path()).absolutePath()));
        QFile file(Path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        CRecentTexts recent(Path());
        QString error;
        // Unreadable content is no error: the call still reports success and the list just starts
        // empty.
        QVERIFY(recent.SetKept(true, true, &error));
        QVERIFY(recent.Texts().isEmpty());
    }

    void menuLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("first line")
            << QStringLiteral("Total: 42\nsecond line") << QStringLiteral("Total: 42");
        // Lines that are empty or hold blanks alone are passed over, and a run of blanks inside
        // the label becomes one.
        QTest::newRow("blank lines first")
            << QStringLiteral("\n  \n  Heading  here\nx") << QStringLiteral("Heading here");
        QTest::newRow("tabs of a table")
            << QStringLiteral("Name\tSize") << QStringLiteral("Name Size");
        // The label keeps 39 characters, up to the last whole word, before the ellipsis. The long
        // address below has no blank to cut at and keeps 40.
        QTest::newRow("cut at a blank")
            << QStringLiteral("The quick brown fox jumps over the lazy dog again and again")
            << QStringLiteral("The quick brown fox jumps over the lazy…");
        QTest::newRow("one long word")
            << QStringLiteral("https://example.org/a/very/long/path/to/a/page.html")
            << QStringLiteral("https://example.org/a/very/long/path/to/…");
    }
    void menuLabels()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);
        QCOMPARE(CRecentTexts::MenuLabel(text), label);
    }

    /// The menu: entries by number, newest first, an ampersand shown as one; choosing an entry
    /// hands out the whole text; "Keep" is stored in the settings.
    void menuListsAndHandsOutTexts()
    {
        Vob::CProfile profile(m_dir->filePath(QStringLiteral("settings.conf")));
        CRecentTextsMenu menu;
        menu.Load(profile, Path());
        menu.Add(QStringLiteral("Terms & Conditions\nof the shop"));
        menu.Add(QStringLiteral("Second text"));
        // The entries are read straight after this, without the menu ever being shown.
        menu.Rebuild();
        QStringList labels;
        for (const QAction* action : menu.actions())
            labels.append(action->text());
        // The single ampersand marks the digit as the access key; the doubled one is how Qt shows
        // a literal ampersand. Entries after the texts are left out of the comparison.
        QCOMPARE(labels.mid(0, 2), (QStringList{QStringLiteral("&1 Second text"),
                                                QStringLiteral("&2 Terms && Conditions")}));
        QString chosen;
        connect(&menu, &CRecentTextsMenu::TextChosen, this,
                [&chosen](const QString& text) { chosen = text; });
        menu.actions().at(1)->trigger();
        QCOMPARE(chosen, QStringLiteral("Terms & Conditions\nof the shop"));
        // Choosing an older text also moves it to the front of the list.
        QCOMPARE(menu.Texts().Texts().first(), chosen);

        QAction* keep = nullptr;
        // Ends with the last checkable action of the menu, or null if there is none. Another
        // checkable entry placed after "Keep" would be picked instead.
        for (QAction* action : menu.actions())
            keep = action->isCheckable() ? action : keep;
        QVERIFY(keep && !keep->isChecked());
        keep->trigger();
        QCOMPARE(
            profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("KeepRecentTexts"), 0),
            1);
        QVERIFY(QFileInfo::exists(Path()));
    }

private:
    QString Path() const { return m_dir->filePath(QStringLiteral("data/recent-texts.json")); }

    // Must hold a folder before Path() is called, which init() ensures.
    std::optional<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestRecentTexts)
#include "tst_recenttexts.moc"
