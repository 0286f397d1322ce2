/*
 * Checks the program's texts in English and German: which locale leads to which language, whether
 * the German catalogue covers the listed texts, and what single ids give before and after German
 * is installed. languageFollowsTheLocale and textsInBothLanguages are table driven: the function
 * ending in _data adds rows, and its partner runs once for each of them. The translators on the
 * application object are shared between rows, so a row that installs German has to take it off
 * again before the next one expects English.
 */
#include "res/Texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <QTranslator>

class TestTexts : public QObject
{
    Q_OBJECT
private slots:
    void languageFollowsTheLocale_data();
    void languageFollowsTheLocale();
    void everyTextHasAGermanTranslation();
    void textsInBothLanguages_data();
    void textsInBothLanguages();
    void unknownIdsGiveEmptyTexts();
};

void TestTexts::languageFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("german");
    QTest::newRow("de_DE") << "de_DE" << true;
    QTest::newRow("de_AT") << "de_AT" << true;
    QTest::newRow("de_CH") << "de_CH" << true;
    QTest::newRow("en_US") << "en_US" << false;
    QTest::newRow("en_GB") << "en_GB" << false;
    QTest::newRow("fr_FR") << "fr_FR" << false;
}

void TestTexts::languageFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, german);
    // Both sides are bools, so "fr_FR" passes with whatever language is chosen as long as it is
    // not German, and "de_AT" shows that the country does not matter.
    QCOMPARE(Res::ChooseLanguage(QLocale(locale)) == Res::Language::German, german);
}

void TestTexts::everyTextHasAGermanTranslation()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/quillion_de.qm")));
    const auto texts = Res::AllTexts();
    // With an empty list the loop below would pass without having checked a text.
    QVERIFY(!texts.isEmpty());
    for (const Res::TextRef& text : texts) {
        // The source may be null here, so the failure message names the context instead.
        QVERIFY2(text.source && *text.source, text.context);
        // translate() gives an empty string when the catalogue has no entry. The translator is
        // asked directly and not installed, so the application stays English.
        QVERIFY2(!translator.translate(text.context, text.source).isEmpty(), text.source);
    }
}

void TestTexts::textsInBothLanguages_data()
{
    QTest::addColumn<int>("kind"); // 0 string table, 1 menu, 2 dialog 102 button
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::newRow("copied") << 0 << int(Res::IDS_TEXT_COPIED)
                            << "The text has been copied to the clipboard"
                            << "Der Text wurde in die Zwischenablage kopiert.";
    QTest::newRow("image library")
        << 0 << int(Res::IDP_IMAGE_LIBRARY_FAILED) << "The image library could not be initialized!"
        << "Die Bildbibliothek konnte nicht initialisiert werden!";
    QTest::newRow("engine missing, two lines")
        << 0 << int(Res::IDP_ENGINE_MISSING)
        << "Quillion requires a complete installation of the Tesseract OCR engine!\nPlease "
           "install the packages tesseract-ocr-eng and tesseract-ocr-deu."
        << "Quillion benötigt eine komplette Installation der Tesseract OCR Engine!\nBitte "
           "installieren Sie die Pakete tesseract-ocr-eng und tesseract-ocr-deu.";
    QTest::newRow("processing") << 0 << int(Res::IDS_PROCESSING) << "Processing..."
                                << "OCR Erkennung...";
    QTest::newRow("app name") << 0 << int(Res::IDS_APP_NAME) << "Quillion"
                              << "Quillion";
    QTest::newRow("menu region") << 1 << int(Res::ID_SOURCE_REGION) << "&Select Region..."
                                 << "&Bereich auswählen...";
    QTest::newRow("menu foreground") << 1 << int(Res::ID_SOURCE_FOREGROUND) << "&Foreground Window"
                                     << "&Fenster im Vordergrund";
    QTest::newRow("menu clipboard") << 1 << int(Res::ID_SOURCE_CLIPBOARD) << "Picture in &Clipboard"
                                    << "Bild aus &Zwischenablage";
    QTest::newRow("button") << 2 << int(Res::IDOK) << "Select Region..."
                            << "Bereich auswählen...";
}

void TestTexts::textsInBothLanguages()
{
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(QString, english);
    QFETCH(QString, german);
    // Looks the text up anew at each call, so the same id can be read in English, in German and in
    // English again.
    const auto text = [&] {
        switch (kind) {
        case 0:
            return Res::LoadString(id);
        case 1:
            return Res::MenuText(id);
        default:
            return Res::DialogText(Res::IDD_SCREENOCR_DIALOG, id);
        }
    };
    QCOMPARE(text(), english);

    auto* app = QCoreApplication::instance();
    QVERIFY(Res::InstallLanguage(*app, Res::Language::German));
    // Kept for later instead of compared here: a failing QCOMPARE returns at once and would leave
    // German installed for the rows that follow.
    const QString translated = text();
    // Leave the application English for the next row.
    const auto translators = app->findChildren<QTranslator*>();
    // This finds only translators that are children of the application; one owned elsewhere would
    // stay installed and fail the last comparison.
    for (QTranslator* translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QCOMPARE(translated, german);
    QCOMPARE(text(), english);
}

void TestTexts::unknownIdsGiveEmptyTexts()
{
    QVERIFY(Res::LoadString(4242).isEmpty());
    QVERIFY(Res::MenuText(1).isEmpty());
    QVERIFY(Res::DialogText(Res::IDD_ABOUTBOX, 4242).isEmpty());
}

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
