/*
 * Checks how start at login is turned on and off through a desktop entry in the user's
 * configuration folder. Before a test function or data row runs, init points XDG_CONFIG_HOME into
 * a new temporary folder, and cleanup restores the variable, so no state passes between tests. The
 * tests write through SetEnabled or put a file at EntryPath by hand, then ask IsEnabled, whose
 * answer has to follow the file.
 */
#include "platform/Autostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestAutostart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entryIsWrittenAndRemoved();
    void entryIsValidForTheDesktop();
    void stateIsTheFiles_data();
    void stateIsTheFiles();
    void aFolderThatCannotBeMadeIsSaid();

private:
    // Replaced for each run, so a test always begins without an entry.
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_old;
};

void TestAutostart::init()
{
    // An unset variable is read as an empty array; cleanup then sets it to empty, which the XDG
    // rules treat as unset.
    m_old = qgetenv("XDG_CONFIG_HOME");
    m_dir = std::make_unique<QTemporaryDir>();
    // The config folder is only named here, not made: SetEnabled has to make it, and one test puts
    // a file in its place.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/config")));
}

void TestAutostart::cleanup()
{
    qputenv("XDG_CONFIG_HOME", m_old);
    m_dir.reset();
}

void TestAutostart::entryIsWrittenAndRemoved()
{
    const QString path = Platform::Autostart::EntryPath();
    QCOMPARE(path, m_dir->path() +
                       QStringLiteral("/config/autostart/example.brantwick.Quillion.desktop"));
    QVERIFY(!Platform::Autostart::IsEnabled());
    QString error;
    QVERIFY2(Platform::Autostart::SetEnabled(true, &error), qPrintable(error));
    QVERIFY(Platform::Autostart::IsEnabled());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The newlines on both sides pin the whole line, so a TryExec line or a further argument would
    // not match.
    QVERIFY(text.contains("\nExec=quillion --tray\n"));
    file.close();
    QVERIFY2(Platform::Autostart::SetEnabled(false, &error), qPrintable(error));
    QVERIFY(!QFile::exists(path));
    // Off when already off is no failure.
    QVERIFY(Platform::Autostart::SetEnabled(false, &error));
}

void TestAutostart::entryIsValidForTheDesktop()
{
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
    QVERIFY(Platform::Autostart::SetEnabled(true));
    QProcess process;
    process.start(validator, {Platform::Autostart::EntryPath()});
    QVERIFY(process.waitForFinished(10000));
    const QByteArray said = process.readAllStandardOutput() + process.readAllStandardError();
    // The validator may print warnings and still exit with 0, so its output must be empty too.
    QVERIFY2(process.exitCode() == 0 && said.trimmed().isEmpty(), said.constData());
}

void TestAutostart::stateIsTheFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("ours") << Platform::Autostart::EntryText() << true;
    QTest::newRow("hidden by the desktop")
        << QByteArray(Platform::Autostart::EntryText() + "Hidden=true\n") << false;
    // The replacement works only while EntryText has exactly this line; otherwise the row's
    // content stays enabled and the row fails.
    QTest::newRow("turned off in GNOME's settings")
        << QByteArray(Platform::Autostart::EntryText())
               .replace("X-GNOME-Autostart-enabled=true", "X-GNOME-Autostart-enabled=false")
        << false;
    QTest::newRow("Hidden in another group counts not")
        << QByteArray(Platform::Autostart::EntryText() + "[Desktop Action x]\nHidden=true\n")
        << true;
    // Nothing in the file says off, and its presence is enough; without a file the state is off.
    QTest::newRow("an empty file still runs") << QByteArray() << true;
}

void TestAutostart::stateIsTheFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, enabled);
    const QString path = Platform::Autostart::EntryPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QCOMPARE(Platform::Autostart::IsEnabled(), enabled);
    // Turning it on writes our entry over the desktop's mark.
    QVERIFY(Platform::Autostart::SetEnabled(true));
    QVERIFY(Platform::Autostart::IsEnabled());
}

void TestAutostart::aFolderThatCannotBeMadeIsSaid()
{
    // The configuration folder is a file: the autostart folder cannot be made in it.
    QFile blocker(m_dir->path() + QStringLiteral("/config"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    QVERIFY(!Platform::Autostart::SetEnabled(true, &error));
    // The message has to name the path that failed.
    QVERIFY2(error.contains(QStringLiteral("config")), qPrintable(error));
    QVERIFY(!Platform::Autostart::IsEnabled());
}

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_Autostart.moc"
