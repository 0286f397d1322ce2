#include "vob/SingleInstance.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>

using Vob::CSingleInstance;

namespace {

unsigned Mode(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_runtime.emplace();
        QVERIFY(m_runtime->isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    }
    void cleanup() { m_runtime.reset(); }

    void namesFollowTheProgramFileName()
    {
        QCOMPARE(CSingleInstance::GetObjectName(),
                 QStringLiteral("Vob::CSingleInstance::tst_singleinstance"));
        QCOMPARE(CSingleInstance::MutexPath(),
                 m_runtime->path() +
                     QStringLiteral("/Vob::CSingleInstance::tst_singleinstance::Mutex"));
        QCOMPARE(CSingleInstance::ValuePath(),
                 m_runtime->path() + QStringLiteral("/Vob::CSingleInstance::tst_singleinstance"));
    }

    void secondGuardIsNotFirstAndReadsThePublishedWindow()
    {
        CSingleInstance first;
        QVERIFY(first.IsFirstInstance());
        // Until the first instance publishes, a later start finds no window.
        QCOMPARE(CSingleInstance::GetRunningWindow(), 0u);

        // flock locks belong to the open file, so a second guard in this process stands for
        // a second start.
        CSingleInstance second;
        QVERIFY(!second.IsFirstInstance());

        first.PublishWindow(0x04A00007u);
        QCOMPARE(CSingleInstance::GetRunningWindow(), 0x04A00007u);
        QVERIFY(!second.IsFirstInstance());

        QFile value(CSingleInstance::ValuePath());
        QVERIFY(value.open(QIODevice::ReadOnly));
        QCOMPARE(value.readAll(), QByteArray("\x07\x00\xA0\x04", 4)); // little-endian
        for (const QString& path : {CSingleInstance::MutexPath(), CSingleInstance::ValuePath()})
            QCOMPARE(Mode(path), 0600u);
    }

    void theLockGoesWithTheGuardAndTheOldWindowWithTheNextFirst()
    {
        {
            CSingleInstance gone;
            QVERIFY(gone.IsFirstInstance());
            gone.PublishWindow(0x1234u);
        }
        // As after a crash: the id is still in the file, but nobody holds the lock.
        QCOMPARE(CSingleInstance::GetRunningWindow(), 0x1234u);
        CSingleInstance next;
        QVERIFY(next.IsFirstInstance());
        QCOMPARE(CSingleInstance::GetRunningWindow(), 0u);
    }

    void shortValueFileMeansNoWindow_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("empty") << QByteArray() << 0u;
        QTest::newRow("three bytes") << QByteArray("\x01\x02\x03") << 0u;
        QTest::newRow("four bytes") << QByteArray("\x01\x02\x03\x04") << 0x04030201u;
        QTest::newRow("longer") << QByteArray("\x01\x02\x03\x04\x05") << 0x04030201u;
    }
    void shortValueFileMeansNoWindow()
    {
        QFETCH(QByteArray, content);
        QFETCH(quint32, expected);
        QCOMPARE(CSingleInstance::GetRunningWindow(), 0u); // no file at all
        QFile value(CSingleInstance::ValuePath());
        QVERIFY(value.open(QIODevice::WriteOnly));
        value.write(content);
        value.close();
        QCOMPARE(CSingleInstance::GetRunningWindow(), expected);
    }

    void missingRuntimeFolderIsMadePrivate()
    {
        const QString folder = m_runtime->path() + QStringLiteral("/run");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        CSingleInstance first;
        QVERIFY(first.IsFirstInstance());
        QVERIFY(CSingleInstance::MutexPath().startsWith(folder + u'/'));
        QCOMPARE(Mode(folder), 0700u);
    }

    void sharedRuntimeFolderIsNotUsed()
    {
        // Anyone who can write to the folder could take our lock away.
        QVERIFY(QFile::setPermissions(m_runtime->path(), QFile::Permissions(0x7777)));
        QVERIFY(!CSingleInstance::MutexPath().startsWith(m_runtime->path() + u'/'));
    }

private:
    std::optional<QTemporaryDir> m_runtime;
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
