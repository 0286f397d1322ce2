/*
 * Checks how Vob::CProfile reads and writes settings kept in a text file with sections, above all
 * when the file or its lock is in a bad state. Most tests write a file by hand, open a profile on
 * it and compare what it returns; a second profile on the same path then shows what really reached
 * the disk. Defaults are chosen to differ from the stored values, so that a default cannot pass
 * for a value that was read. The cases go from odd numbers through damaged and foreign files to a
 * settings path and a lock that cannot be had.
 */
#include "vob/Profile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

class TestProfile : public QObject
{
    Q_OBJECT
private slots:
    void storedValuesReadBack_data();
    void storedValuesReadBack();
    void writesReachTheFileAtOnce();
    void corruptFileReadsDefaults();
    void damagedFileIsStillWritten();
    void foreignFileIsSetAside_data();
    void foreignFileIsSetAside();
    void unwritableSettingsSaySo();
    void heldLockDoesNotHang_data();
    void heldLockDoesNotHang();

private:
    // One folder for the whole run, removed with the test object. Tests therefore use different
    // file names, and rows that share a name have to clean up first.
    QTemporaryDir m_dir;
};

void TestProfile::storedValuesReadBack_data()
{
    QTest::addColumn<QByteArray>("stored"); // the line in [Settings], empty for none
    QTest::addColumn<int>("expected");
    // The section is written but the key is not, so the default of -1 must come back.
    QTest::newRow("missing") << QByteArray() << -1;
    QTest::newRow("zero") << QByteArray("ShowDialog=0") << 0;
    QTest::newRow("positive") << QByteArray("ShowDialog=1") << 1;
    QTest::newRow("negative") << QByteArray("ShowDialog=-25") << -25;
    // Written as a subtraction because 2147483648 does not fit an int, so its negative cannot be
    // written as a plain int literal.
    QTest::newRow("int min") << QByteArray("ShowDialog=-2147483648") << int(-2147483647 - 1);
    QTest::newRow("not a number") << QByteArray("ShowDialog=yes") << -1;
    // The number must fill the whole value: 12 is not taken from the front of 12abc, nor 1 from
    // 1.5 in the next row.
    QTest::newRow("trailing junk") << QByteArray("ShowDialog=12abc") << -1;
    QTest::newRow("fraction") << QByteArray("ShowDialog=1.5") << -1;
    // One above the largest int. It has to give the default, not wrap around to a negative number;
    // the next row does the same at the lower end.
    QTest::newRow("above 32 bits") << QByteArray("ShowDialog=2147483648") << -1;
    QTest::newRow("below 32 bits") << QByteArray("ShowDialog=-2147483649") << -1;
    QTest::newRow("empty") << QByteArray("ShowDialog=") << -1;
}

void TestProfile::storedValuesReadBack()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, expected);
    // The row's name becomes the file's name, so no row sees the file of another.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Settings]\n" + stored + "\n");
    // Closing writes out what QFile still buffers; the profile opened next reads the file from
    // disk.
    file.close();

    const Vob::CProfile profile(path);
    QCOMPARE(profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("ShowDialog"), -1),
             expected);
}

void TestProfile::writesReachTheFileAtOnce()
{
    const QString path = m_dir.filePath(QStringLiteral("write.conf"));
    Vob::CProfile writer(path);
    QVERIFY(writer.WriteProfileInt(QStringLiteral("WindowPos"), QStringLiteral("X"), -17));

    // A second reader sees the value while the writer still lives.
    const Vob::CProfile reader(path);
    QCOMPARE(reader.GetProfileInt(QStringLiteral("WindowPos"), QStringLiteral("X"), 0), -17);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Looks at the raw text as well, so that the test does not depend on CProfile reading back its
    // own form.
    QVERIFY(file.readAll().contains("X=-17"));
}

void TestProfile::corruptFileReadsDefaults()
{
    const QString path = m_dir.filePath(QStringLiteral("corrupt.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    file.write(QByteArray("\x00\xff\xfe[[[Settings\n=ShowWelcome==\n\x01\x02", 30));
    file.close();

    const Vob::CProfile profile(path);
    QCOMPARE(profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("ShowWelcome"), 1),
             1);
    QCOMPARE(profile.GetProfileInt(QStringLiteral("WindowPos"), QStringLiteral("Y"), -1), -1);
}

void TestProfile::damagedFileIsStillWritten()
{
    // A section's bracket left open by hand: Qt reports a format error for the file read,
    // but a write replaces the file all the same and must not be told as lost.
    const QString path = m_dir.filePath(QStringLiteral("damaged.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[WindowPos]\nX=5\n[Settings\nShowWelcome=0\n");
    file.close();

    Vob::CProfile profile(path);
    QVERIFY(profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("ShowDialog"), 1));
    const Vob::CProfile reader(path);
    // The new value is there, and so is the one from the section before the damage: the write did
    // not throw away what could still be read.
    QCOMPARE(reader.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("ShowDialog"), 0), 1);
    QCOMPARE(reader.GetProfileInt(QStringLiteral("WindowPos"), QStringLiteral("X"), 0), 5);
}

void TestProfile::foreignFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("setAside");
    QTest::newRow("our settings stay") << QByteArray("[Settings]\nShowWelcome=0\n") << false;
    // Sound settings with a zero byte and two control bytes behind them. The readable start does
    // not save the file.
    QTest::newRow("binary junk") << QByteArray("[Settings]\nShowWelcome=0\n\0\x01\x02", 28) << true;
    // Has no zero byte, so it must be set aside for another reason than the row above.
    QTest::newRow("megabytes of text") << QByteArray(2 * 1024 * 1024, 'x') << true;
}

void TestProfile::foreignFileIsSetAside()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, setAside);
    const QString path = m_dir.filePath(QStringLiteral("foreign.conf"));
    // The rows share one path, so a copy set aside by an earlier row would spoil the check below.
    QFile::remove(path + QStringLiteral(".bad"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    Vob::CProfile profile(path);
    // Nothing has been read or written through the profile yet, so the constructor alone must have
    // moved the file.
    QCOMPARE(QFile::exists(path + QStringLiteral(".bad")), setAside);
    if (setAside) {
        QFile bad(path + QStringLiteral(".bad"));
        QVERIFY(bad.open(QIODevice::ReadOnly));
        QCOMPARE(bad.readAll(), content); // kept as it was, for whoever wants it
        QVERIFY(
            profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("ShowWelcome"), 1));
        // The write starts a new file; the two megabytes must not come along.
        QVERIFY(QFileInfo(path).size() < 100);
    } else {
        // The default is 1, so a 0 can only come from the file that was left in place.
        QCOMPARE(
            profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("ShowWelcome"), 1), 0);
    }
}

void TestProfile::unwritableSettingsSaySo()
{
    // A folder where the file should be: no write can succeed, also for root.
    const QString path = m_dir.filePath(QStringLiteral("folder.conf"));
    // Uses a folder instead of taking away permissions, because root may write in spite of those.
    QVERIFY(QDir().mkdir(path));
    Vob::CProfile profile(path);
    QVERIFY(!profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("ShowWelcome"), 0));
    QVERIFY(!profile.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("LineBreaks"),
                                        QStringLiteral("single")));
}

void TestProfile::heldLockDoesNotHang_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("a lock of a running process") << false;
    QTest::newRow("a folder in the lock's place") << true;
}

void TestProfile::heldLockDoesNotHang()
{
    QFETCH(bool, folder);
    // Each row has its own file, so the folder left by one cannot meet the lock of the other.
    const QString path = m_dir.filePath(QStringLiteral("locked%1.conf").arg(folder));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[WindowPos]\nX=5\n");
    }
    // Our own process holds it, so it is never stale.
    QLockFile held(path + QStringLiteral(".lock"));
    if (folder)
        QVERIFY(QDir().mkdir(path + QStringLiteral(".lock")));
    else
        QVERIFY(held.lock());
    // Covers the constructor, both writes and the destructor. One of them may wait for the lock; a
    // second full wait would reach the limit of twice kLockWaitMs checked below.
    QElapsedTimer timer;
    timer.start();
    {
        Vob::CProfile profile(path);
        QVERIFY(!profile.WriteProfileInt(QStringLiteral("WindowPos"), QStringLiteral("X"), 40));
        // Tells a lock that could not be had from other reasons for a failed write.
        QVERIFY(profile.LockFailed());
        // It applies for the rest of the run, and the next write does not wait again.
        QCOMPARE(profile.GetProfileInt(QStringLiteral("WindowPos"), QStringLiteral("X"), 0), 40);
        QVERIFY(!profile.WriteProfileInt(QStringLiteral("WindowPos"), QStringLiteral("Y"), 50));
    } // the profile's end must not wait for the lock either
    QVERIFY2(timer.elapsed() < 2 * Vob::CProfile::kLockWaitMs,
             qPrintable(QString::number(timer.elapsed())));
    // The lock is still held here, so reading must work without it. The 5 shows that the 40 stayed
    // in the memory of the first profile.
    const Vob::CProfile reader(path);
    QCOMPARE(reader.GetProfileInt(QStringLiteral("WindowPos"), QStringLiteral("X"), 0), 5);

    // Once the lock is free again, writes reach the file.
    if (folder)
        QVERIFY(QDir().rmdir(path + QStringLiteral(".lock")));
    else
        held.unlock();
    // A new profile, since the one that failed to get the lock has already ended.
    Vob::CProfile later(path);
    QVERIFY(later.WriteProfileInt(QStringLiteral("WindowPos"), QStringLiteral("X"), 41));
    QVERIFY(!later.LockFailed());
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
