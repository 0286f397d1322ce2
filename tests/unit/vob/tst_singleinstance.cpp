/*
 * Tests the single-instance guard through real files in a runtime folder that is created afresh
 * for each test and reached through XDG_RUNTIME_DIR. The path functions are compared with that
 * folder, and pairs of guards in one process play the part of two program starts. Other cases put
 * obstacles at the lock path or change the runtime folder itself, then check the reported state
 * and the permission bits left on disk.
 */
#include "vob/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>

using Vob::CSingleInstance;

namespace {

// The mask keeps the permission bits plus setuid, setgid and sticky, and cuts off the file type. A
// path that cannot be examined gives 0, so a comparison with 0600 or 0700 also fails when the file
// is missing.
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
    // Qt Test runs this before each test function and each data row, so no lock file carries over
    // from one case to the next.
    void init()
    {
        m_runtime.emplace();
        QVERIFY(m_runtime->isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    }
    void cleanup() { m_runtime.reset(); }

    // The expected strings contain the name of the test executable, so renaming that build target
    // means changing them too.
    void namesFollowTheProgramFileName()
    {
        QCOMPARE(CSingleInstance::GetObjectName(),
                 QStringLiteral("Vob::CSingleInstance::test_vob_single_instance"));
        QCOMPARE(CSingleInstance::LockFilePath(),
                 m_runtime->path() +
                     QStringLiteral("/Vob::CSingleInstance::test_vob_single_instance::Mutex"));
        QCOMPARE(CSingleInstance::ChannelPath(),
                 m_runtime->path() +
                     QStringLiteral("/Vob::CSingleInstance::test_vob_single_instance::Channel"));
    }

    void onlyOneGuardIsFirstUntilItGoes()
    {
        {
            CSingleInstance first;
            QVERIFY(first.IsFirstInstance());
            QCOMPARE(Mode(CSingleInstance::LockFilePath()), 0600u);
            // flock locks belong to the open file, so a second guard in this process stands
            // for a second start.
            CSingleInstance second;
            QVERIFY(!second.IsFirstInstance());
            // Asked twice on purpose: a refused guard must keep giving the same answer while the
            // first one lives.
            QVERIFY(!second.IsFirstInstance());
        }
        // As after a crash: the file stays, but nobody holds the lock.
        QVERIFY(QFile::exists(CSingleInstance::LockFilePath()));
        CSingleInstance next;
        QVERIFY(next.IsFirstInstance());
    }

    void aLockThatCannotBeHadIsNoRunningInstance_data()
    {
        QTest::addColumn<QString>("inPlace");
        QTest::newRow("a folder") << QStringLiteral("folder");
        QTest::newRow("a symlink, never followed") << QStringLiteral("symlink");
    }
    void aLockThatCannotBeHadIsNoRunningInstance()
    {
        QFETCH(QString, inPlace);
        // The link's target does not exist. If taking the lock followed the link and created a
        // file, it would appear here, which the last check of this test rules out.
        const QString target = m_runtime->path() + QStringLiteral("/elsewhere");
        if (inPlace == u"folder")
            QVERIFY(QDir().mkdir(CSingleInstance::LockFilePath()));
        else
            QVERIFY(QFile::link(target, CSingleInstance::LockFilePath()));
        CSingleInstance guard;
        QString error;
        QCOMPARE(guard.Check(&error), CSingleInstance::EState::Unavailable);
        QVERIFY2(error.contains(CSingleInstance::LockFilePath()), qPrintable(error));
        // Unavailable is a state of its own, yet the plain yes-or-no question still answers no.
        QVERIFY(!guard.IsFirstInstance());
        QVERIFY(!QFile::exists(target));
    }

    void aHeldLockMeansRunning()
    {
        CSingleInstance first;
        QCOMPARE(first.Check(), CSingleInstance::EState::First);
        CSingleInstance second;
        QCOMPARE(second.Check(), CSingleInstance::EState::Running);
    }

    void missingRuntimeFolderIsMadePrivate()
    {
        const QString folder = m_runtime->path() + QStringLiteral("/run");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        CSingleInstance first;
        // This call comes before the folder's mode is read, because the test relies on it to
        // create the folder.
        QVERIFY(first.IsFirstInstance());
        // The added slash makes this a match on the whole folder name, so a sibling such as "run2"
        // would not pass.
        QVERIFY(CSingleInstance::LockFilePath().startsWith(folder + u'/'));
        QCOMPARE(Mode(folder), 0700u);
    }

    void sharedRuntimeFolderIsNotUsed()
    {
        // Anyone who can write to the folder could take our lock away.
        QVERIFY(QFile::setPermissions(m_runtime->path(), QFile::Permissions(0x7777)));
        QVERIFY(!CSingleInstance::LockFilePath().startsWith(m_runtime->path() + u'/'));
    }

private:
    // Optional, so that cleanup can delete the folder at a fixed moment and init can build a new
    // one in the same member.
    std::optional<QTemporaryDir> m_runtime;
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
