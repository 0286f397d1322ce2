/*
 * Tests the About box: the version line it reads from a program file, its two links and its
 * opening from the main dialog's menu. The version tests build CAboutDlg directly on a path and
 * compare its label with a line made from the build's own version; the menu test goes through
 * CScreenOCRDlg and looks at the box from inside its exec(). A file without a version block and a
 * missing file must both give zeros. QUILLION_BIN has to name the built program, because the tests
 * read and copy that file.
 */
#include "about/AboutDlg.h"
#include "control/ScreenOCRDlg.h"
#include "support/DialogFixture.h"
#include "support/ModalCheck.h"
#include "support/ProjectVersion.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString ProgramFile()
{
    return qEnvironmentVariable("QUILLION_BIN");
}

// Finds the label by its object name. When there is none, the text returned instead makes the
// caller's comparison fail with a readable message.
QString VersionLine(const QDialog& dlg)
{
    const auto* label = dlg.findChild<QLabel*>(QStringLiteral("staticVersion"));
    return label ? label->text() : QStringLiteral("<no version control>");
}

/// The line for the version the build gave the program.
QString BuiltVersionLine()
{
    return QStringLiteral("Quillion  Version ") + Test::ProjectVersion().Shown();
}

} // namespace

/// Takes the links' addresses instead of the desktop.
class CUrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> m_urls;
public slots:
    // setUrlHandler finds this slot by the name "Open", so a rename has to reach the string in
    // linksOpenTheFixedAddresses too.
    void Open(const QUrl& url) { m_urls << url; }
};

class TestAboutDlg : public QObject
{
    Q_OBJECT
private slots:
    void showsTheVersionOfTheProgramFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        // The zero lines in the rows below are padded as Shown() pads them: two digits for the
        // second part, three for the third.
        QTest::newRow("quillion") << ProgramFile() << BuiltVersionLine();
        // The test program is an ELF file without a version block.
        QTest::newRow("no version block") << QCoreApplication::applicationFilePath()
                                          << QStringLiteral("Quillion  Version 0.00.000.0");
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/quillion")
                                      << QStringLiteral("Quillion  Version 0.00.000.0");
    }
    void showsTheVersionOfTheProgramFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        CAboutDlg dlg(nullptr, file);
        QCOMPARE(VersionLine(dlg), expected);
        const auto* version = dlg.findChild<QLabel*>(QStringLiteral("staticVersion"));
        QVERIFY(version->font().bold());
        QVERIFY(version->width() >= version->sizeHint().width()); // never cut
        QCOMPARE(dlg.windowTitle(), QStringLiteral("About Quillion"));
        QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("staticRights"))->text(),
                 QStringLiteral("Copyright © 2026 Brantwick"));
    }

    void readsTheFileAnewAtEachOpening()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("quillion"));
        // The test overwrites the file, so it works on a copy and leaves the built program whole
        // for the other tests.
        QVERIFY(QFile::copy(ProgramFile(), copy));
        {
            // The inner block destroys this box before the file changes; the one made further down
            // is a separate opening.
            CAboutDlg dlg(nullptr, copy);
            QCOMPARE(VersionLine(dlg), BuiltVersionLine());
        }
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Same path, new content: a version remembered by path from the first box would still show
        // the built one below.
        file.write("no program");
        file.close();
        CAboutDlg dlg(nullptr, copy);
        QCOMPARE(VersionLine(dlg), QStringLiteral("Quillion  Version 0.00.000.0"));
    }

    void linksOpenTheFixedAddresses()
    {
        CUrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "Open");
        CAboutDlg dlg(nullptr, ProgramFile());
        auto* web = dlg.findChild<QLabel*>(QStringLiteral("linkWeb"));
        auto* mail = dlg.findChild<QLabel*>(QStringLiteral("linkMail"));
        QVERIFY(web && mail);
        QVERIFY(web->text().contains(QStringLiteral("brantwick.example/quillion")));
        QVERIFY(mail->text().contains(QStringLiteral("quillion@brantwick.example")));
        // Whatever the label hands over, only the fixed addresses are opened.
        emit web->linkActivated(QStringLiteral("file:///etc/passwd"));
        emit mail->linkActivated(QStringLiteral("#"));
        // The handlers hold for the whole process and point to a local object. They are taken back
        // before the list is compared, since a failing QCOMPARE leaves the function at once.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(recorder.m_urls,
                 (QList<QUrl>{
                     QUrl(QStringLiteral("https://brantwick.example/quillion")),
                     QUrl(QStringLiteral("mailto:quillion@brantwick.example?subject=Quillion"))}));
        QVERIFY(!dlg.findChild<QLabel*>(QStringLiteral("linkMail"))
                     ->geometry()
                     .intersects(web->geometry()));
    }

    void opensModallyFromTheContextMenu()
    {
        Test::CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
        CScreenOCRDlg& dlg = fixture.Create();
        QVERIFY(dlg.isVisible());

        // The About entry is looked up by position: last in the menu, with a separator just before
        // it, hence at least two actions.
        const QList<QAction*> actions = dlg.SystemMenu().actions();
        QVERIFY(actions.size() >= 2);
        QAction* about = actions.last();
        QCOMPARE(about->data().toInt(), int(CScreenOCRDlg::IDM_ABOUTBOX));
        QCOMPARE(about->text(), QStringLiteral("&About Quillion..."));
        QVERIFY(actions.at(actions.size() - 2)->isSeparator());

        QString seenTitle;
        QString seenVersion;
        QWidget* seenParent = nullptr;
        // Queued before trigger(), which does not return while the box is open. What the callback
        // sees is kept in locals and compared afterwards.
        Test::CheckInNextModal(this, [&] {
            auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenVersion = VersionLine(*box);
            seenParent = box->parentWidget();
            // OK ends the box's exec(), so title, version and parent are read before the click.
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("okButton")),
                              Qt::LeftButton);
            QVERIFY2(box->isHidden(), "OK left the About box open");
        });
        about->trigger(); // returns once the modal box has closed
        QCOMPARE(seenTitle, QStringLiteral("About Quillion"));
        QCOMPARE(seenParent, &dlg);
        // The About box reads the running program's file: this test program has no block.
        QCOMPARE(seenVersion, QStringLiteral("Quillion  Version 0.00.000.0"));
        QVERIFY(!QApplication::activeModalWidget());
        dlg.DestroyWindow();
    }
};

QTEST_MAIN(TestAboutDlg)
#include "tst_aboutdlg.moc"
