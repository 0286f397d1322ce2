#pragma once

#include "common/FakeEngine.h"
#include "common/ModalCheck.h"
#include "control/BalloonTip.h"
#include "control/MenuButton.h"
#include "control/ScreenOCRDlg.h"
#include "vob/Profile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <unistd.h>

/// A main dialog on the offscreen platform, its settings in a file of its own, and TMPDIR
/// pointing at a fresh folder for as long as the fixture lives.
class CScanFixture
{
public:
    explicit CScanFixture(bool showDialog, Ocr::IEngine* engine = nullptr)
        : m_baOldTmpDir(qgetenv("TMPDIR")), m_bHadTmpDir(qEnvironmentVariableIsSet("TMPDIR"))
    {
        const QString settings = m_dirSettings.filePath(QStringLiteral("Quillion.conf"));
        QFile file(settings);
        if (file.open(QIODevice::WriteOnly))
            file.write(showDialog ? "[Settings]\nShowDialog=1\nShowWelcome=0\n"
                                  : "[Settings]\nShowDialog=0\nShowWelcome=0\n");
        file.close();
        m_pProfile = std::make_unique<Vob::CProfile>(settings);
        qputenv("TMPDIR", QFile::encodeName(m_dirTemp.path()));
        m_pDialog = std::make_unique<CScreenOCRDlg>();
        m_pDialog->Create(*m_pProfile, engine ? *engine : m_engine);
        ForgetHint();
    }
    ~CScanFixture()
    {
        if (m_bHadTmpDir)
            qputenv("TMPDIR", m_baOldTmpDir);
        else
            qunsetenv("TMPDIR");
    }
    CScanFixture(const CScanFixture&) = delete;
    CScanFixture& operator=(const CScanFixture&) = delete;

    CScreenOCRDlg& Dialog() { return *m_pDialog; }
    Test::CFakeEngine& Engine() { return m_engine; }
    QString TempDir() const { return m_dirTemp.path(); }
    /// The folder of the run's own inside the temporary folder.
    QString RunFolder() const
    {
        return m_dirTemp.path() + QStringLiteral("/quillion-%1").arg(::geteuid());
    }

    /// Files the run may have left in the temporary folder or in its own folder there.
    QStringList Leftovers() const
    {
        QStringList files;
        for (const QString& folder : {TempDir(), RunFolder()})
            files += QDir(folder).entryList({QStringLiteral("SC*")},
                                            QDir::AllEntries | QDir::Hidden | QDir::System);
        return files;
    }

    /// The text of the balloon when it shows, else empty.
    QString ShownHint() const
    {
        const auto* tip = m_pDialog->findChild<CBalloonTip*>();
        return tip && tip->isVisible() ? tip->Text() : QString();
    }
    void ForgetHint()
    {
        m_pDialog->HideHint();
        if (auto* tip = m_pDialog->findChild<CBalloonTip*>())
            tip->SetText(QString());
    }

private:
    QByteArray m_baOldTmpDir;
    bool m_bHadTmpDir;
    QTemporaryDir m_dirSettings;
    QTemporaryDir m_dirTemp;
    std::unique_ptr<Vob::CProfile> m_pProfile;
    Test::CFakeEngine m_engine;
    std::unique_ptr<CScreenOCRDlg> m_pDialog;
};

/// Calls answer with the next modal window that opens (message box or dialog) while the
/// caller is blocked in its exec(); the answer must end that window. Checks in the answer
/// may fail: the window is closed then, and the test fails at once instead of hanging.
class CModalAnswer
{
public:
    explicit CModalAnswer(std::function<void(QWidget&)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible())
                return;
            m_timer.stop();
            m_nAnswered++;
            const QPointer<QWidget> window = modal;
            Test::RunCheck([&] {
                m_answer(*modal);
                if (!QTest::currentTestFailed())
                    QVERIFY2(!window || !window->isVisible(), "the answer left the window open");
            });
        });
        m_timer.start();
    }
    int Answered() const { return m_nAnswered; }

private:
    std::function<void(QWidget&)> m_answer;
    QTimer m_timer;
    int m_nAnswered = 0;
};
