/*
 * Checks that text handed to a helper process arrives unchanged, and that a helper which cannot do
 * its work yields false. Recorder builds a keeper whose helper is a shell script copying its input
 * into a temporary file, and Contents reads that file back for comparison. Other cases use a
 * helper that does not exist, one that ends with an error, one that hangs, and a clipboard this
 * program does not own.
 */
#include "platform/ClipboardKeeper.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using Platform::CClipboardKeeper;

namespace {

/// A helper that stores its standard input in a file, then ends with the given code.
CClipboardKeeper Recorder(const QString& file, int exitCode = 0, int timeoutMs = 3000)
{
    // After -c the shell takes "sh" as $0 and the file as $1, so the path is never parsed as
    // script.
    return CClipboardKeeper(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"),
                             QStringLiteral("cat > \"$1\"; exit %1").arg(exitCode),
                             QStringLiteral("sh"), file},
                            timeoutMs);
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    // The marker tells a file that was never written from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestClipboardKeeper : public QObject
{
    Q_OBJECT
private slots:
    void helperGetsTheTextAsUtf8_data();
    void helperGetsTheTextAsUtf8();
    void failingHelpersAreNoError();
    void nothingHappensWithoutOwnership();
};

void TestClipboardKeeper::helperGetsTheTextAsUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("Hello clipboard world");
    QTest::newRow("umlauts and lines") << QStringLiteral("Größe\nStraße\n");
    QTest::newRow("quotes and shell characters stay text")
        << QStringLiteral("$(rm -rf x); `id` \"'\\");
    // A pipe on Linux holds 64 KiB by default, so the text fits only while cat is reading.
    QTest::newRow("larger than a pipe buffer") << QString(200000, QLatin1Char('q'));
}

void TestClipboardKeeper::helperGetsTheTextAsUtf8()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("received"));
    QVERIFY(Recorder(out).HandOver(text));
    QCOMPARE(Contents(out), text.toUtf8());
}

void TestClipboardKeeper::failingHelpersAreNoError()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("received"));

    QVERIFY(!CClipboardKeeper(dir.filePath(QStringLiteral("no-such-helper")))
                 .HandOver(QStringLiteral("lost")));
    QVERIFY(!Recorder(out, 3).HandOver(QStringLiteral("refused")));

    // The helper would run 30 s against a limit of 300 ms; finishing within 5 s shows that the
    // limit ended the wait.
    QElapsedTimer clock;
    clock.start();
    const CClipboardKeeper hanging(QStringLiteral("/bin/sh"),
                                   {QStringLiteral("-c"), QStringLiteral("exec sleep 30")}, 300);
    QVERIFY(!hanging.HandOver(QStringLiteral("stuck")));
    QVERIFY(clock.elapsed() < 5000);
}

void TestClipboardKeeper::nothingHappensWithoutOwnership()
{
    // The offscreen clipboard belongs to no one, as when another program took it over.
    QGuiApplication::clipboard()->setText(QStringLiteral("ours?"));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("received"));
    // Guards the premise: if the clipboard were owned, the next check would prove nothing.
    QVERIFY(!QGuiApplication::clipboard()->ownsClipboard());
    QVERIFY(!Recorder(out).KeepAfterExit());
    QVERIFY(!QFile::exists(out));
}

QTEST_MAIN(TestClipboardKeeper)
#include "tst_ClipboardKeeper.moc"
