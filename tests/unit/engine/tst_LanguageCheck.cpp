// Language data that makes Tesseract abort is found by a child process, once per file.
#include "engine/LanguageCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

const QString kInstalled = QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");

/// The installed file of a language, changed as the case asks: "intact", "truncated" (half
/// of it) or "lstm" (bytes inside the LSTM model inverted, which makes Tesseract assert).
bool WriteDataFile(const QString& language, const QString& damage, const QString& target)
{
    QFile source(kInstalled + QStringLiteral("/%1.traineddata").arg(language));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = source.readAll();
    if (damage == u"truncated") {
        bytes.truncate(bytes.size() / 2);
    } else if (damage == u"lstm") {
        // The header: a count of sections, then each one's offset (-1 when absent); the
        // LSTM model is section 17.
        qint32 sections = 0;
        std::memcpy(&sections, bytes.constData(), sizeof sections);
        if (sections <= 17)
            return false;
        qint64 offset = 0;
        std::memcpy(&offset, bytes.constData() + 4 + 17 * 8, sizeof offset);
        if (offset < 0 || offset + 64 + 4096 > bytes.size())
            return false;
        for (qint64 i = offset + 64; i < offset + 64 + 4096; ++i)
            bytes[i] = char(~bytes[i]);
    }
    QFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestLanguageCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        for (const char* language : {"eng", "deu"}) {
            if (!QFile::exists(
                    kInstalled +
                    QStringLiteral("/%1.traineddata").arg(QString::fromLatin1(language))))
                QSKIP("the English and German language data are not installed");
        }
    }

    void damagedFilesAreFound_data()
    {
        QTest::addColumn<QString>("engDamage");
        QTest::addColumn<QString>("deuDamage");
        QTest::addColumn<QStringList>("damaged");
        QTest::newRow("both intact") << "intact"
                                     << "intact" << QStringList();
        QTest::newRow("English model damaged") << "lstm"
                                               << "intact" << QStringList{QStringLiteral("eng")};
        QTest::newRow("German truncated") << "intact"
                                          << "truncated" << QStringList{QStringLiteral("deu")};
        QTest::newRow("both") << "truncated"
                              << "lstm"
                              << QStringList{QStringLiteral("eng"), QStringLiteral("deu")};
    }
    void damagedFilesAreFound()
    {
        QFETCH(QString, engDamage);
        QFETCH(QString, deuDamage);
        QFETCH(QStringList, damaged);
        QTemporaryDir data;
        QVERIFY(WriteDataFile(QStringLiteral("eng"), engDamage,
                              data.filePath(QStringLiteral("eng.traineddata"))));
        QVERIFY(WriteDataFile(QStringLiteral("deu"), deuDamage,
                              data.filePath(QStringLiteral("deu.traineddata"))));
        Ocr::CLanguageCheck check({});

        // This process survives what aborts the child, and a language without a file is
        // not called damaged.
        QCOMPARE(check.Damaged(data.path(), {QStringLiteral("eng"), QStringLiteral("deu"),
                                             QStringLiteral("ita")}),
                 damaged);
        QCOMPARE(check.ChildRuns(), 2);
    }

    void verdictIsKeptUntilTheFileChanges()
    {
        QTemporaryDir data, cache;
        const QString file = data.filePath(QStringLiteral("eng.traineddata"));
        const QString cacheFile = cache.filePath(QStringLiteral("sub/language-data"));
        QVERIFY(WriteDataFile(QStringLiteral("eng"), QStringLiteral("lstm"), file));
        const QStringList eng = {QStringLiteral("eng")};
        {
            Ocr::CLanguageCheck first(cacheFile);
            QCOMPARE(first.Damaged(data.path(), eng), eng);
            QCOMPARE(first.ChildRuns(), 1);
            QCOMPARE(first.Damaged(data.path(), eng), eng);
            QCOMPARE(first.ChildRuns(), 1);
        }
        // A later start trusts the verdict of the same file.
        {
            Ocr::CLanguageCheck later(cacheFile);
            QCOMPARE(later.Damaged(data.path(), eng), eng);
            QCOMPARE(later.ChildRuns(), 0);
        }
        // Reinstalled: another size and time, so it is tried again.
        QVERIFY(QFile::remove(file));
        QVERIFY(WriteDataFile(QStringLiteral("eng"), QStringLiteral("intact"), file));
        {
            Ocr::CLanguageCheck reinstalled(cacheFile);
            QCOMPARE(reinstalled.Damaged(data.path(), eng), QStringList());
            QCOMPARE(reinstalled.ChildRuns(), 1);
        }
        // A damaged cache is no verdict: the file is tried again.
        QFile garbage(cacheFile);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("x 1 2\n1 abc 3 /x\n\n");
        garbage.close();
        Ocr::CLanguageCheck afterGarbage(cacheFile);
        QCOMPARE(afterGarbage.Damaged(data.path(), eng), QStringList());
        QCOMPARE(afterGarbage.ChildRuns(), 1);
    }
};

QTEST_MAIN(TestLanguageCheck)
#include "tst_LanguageCheck.moc"
