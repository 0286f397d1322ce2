#pragma once

#include "control/BalloonTip.h"
#include "control/ScreenOCRDlg.h"
#include "support/FakeEngine.h"
#include "support/ModalCheck.h"
#include "vob/Profile.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <unistd.h>

/// The main dialog on the offscreen platform, for the tests of the dialog, its hints and
/// menus, its sources and its scans.
namespace Test {

/// Settings for a scan: whether the result dialog shows, no welcome hint in the way.
inline QByteArray ScanSettings(bool showDialog)
{
    return showDialog ? "[Settings]\nShowDialog=1\nShowWelcome=0\n"
                      : "[Settings]\nShowDialog=0\nShowWelcome=0\n";
}

/// A main dialog with its settings in a file of its own and a fake engine behind it (or the
/// engine given), and TMPDIR pointing at a fresh folder for as long as the fixture lives, so
/// that the files a scan leaves behind can be found.
class CDialogFixture
{
public:
    /// settings: the text of the settings file; empty: no file, as at the first start.
    explicit CDialogFixture(const QByteArray& settings = {})
        : m_baOldTmpDir(qgetenv("TMPDIR")), m_bHadTmpDir(qEnvironmentVariableIsSet("TMPDIR"))
    {
        m_strSettings = m_dirSettings.filePath(QStringLiteral("Quillion.conf"));
        if (!settings.isEmpty()) {
            QFile file(m_strSettings);
            if (file.open(QIODevice::WriteOnly))
                file.write(settings);
        }
        OpenSettings();
        qputenv("TMPDIR", QFile::encodeName(m_dirTemp.path()));
    }
    ~CDialogFixture()
    {
        if (m_bHadTmpDir)
            qputenv("TMPDIR", m_baOldTmpDir);
        else
            qunsetenv("TMPDIR");
    }
    CDialogFixture(const CDialogFixture&) = delete;
    CDialogFixture& operator=(const CDialogFixture&) = delete;

    /// Creates the dialog on the settings and the fake engine, or on the engine given;
    /// prepare runs on the dialog before its Create.
    CScreenOCRDlg& Create(Ocr::IEngine* engine = nullptr,
                          const std::function<void(CScreenOCRDlg&)>& prepare = {})
    {
        m_pDialog = std::make_unique<CScreenOCRDlg>();
        if (prepare)
            prepare(*m_pDialog);
        m_pDialog->Create(*m_pProfile, engine ? *engine : m_engine);
        return *m_pDialog;
    }
    CScreenOCRDlg& Dialog() { return *m_pDialog; }
    CFakeEngine& Engine() { return m_engine; }
    bool EngineRan() const { return !m_engine.Acquired().isEmpty(); }
    /// A scan's reading ends at a later turn of the event loop: true once the dialog has no
    /// scan under way, false after the time allowed.
    bool WaitForScan(int timeoutMs = 30'000)
    {
        return QTest::qWaitFor([this] { return !m_pDialog->IsBusy(); }, timeoutMs);
    }

    const QString& SettingsPath() const { return m_strSettings; }
    /// Closing and opening the settings again lets a test change the file in between.
    void CloseSettings() { m_pProfile.reset(); }
    void OpenSettings() { m_pProfile = std::make_unique<Vob::CProfile>(m_strSettings); }
    /// An entry as the settings file holds it now; -999 when it is absent.
    int Stored(const char* section, const char* entry) const
    {
        const Vob::CProfile reader(m_strSettings);
        return reader.GetProfileInt(QString::fromLatin1(section), QString::fromLatin1(entry), -999);
    }

    QString TempDir() const { return m_dirTemp.path(); }
    /// The folder of the run's own inside the temporary folder.
    QString RunFolder() const
    {
        return m_dirTemp.path() + QStringLiteral("/quillion-%1").arg(::geteuid());
    }
    /// Files a run may have left in the temporary folder or in its own folder there.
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
    QString m_strSettings;
    std::unique_ptr<Vob::CProfile> m_pProfile;
    CFakeEngine m_engine;
    std::unique_ptr<CScreenOCRDlg> m_pDialog;
};

/// Runs action on the next popup menu that opens (a menu's exec() blocks), then closes it.
inline void OnNextMenu(std::function<void(QMenu&)> action)
{
    QTimer::singleShot(0, [action] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        action(*menu);
        if (menu->isVisible())
            menu->close();
    });
}

inline QAction* FindAction(QMenu& menu, int id)
{
    const auto actions = menu.actions();
    for (QAction* action : actions) {
        if (action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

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
            RunCheck([&] {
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

} // namespace Test
