#pragma once

#include "common/TextFixture.h"

#include <QList>
#include <QString>

/// The pictures the benchmark reads: paragraphs of screen text in several fonts, sizes and
/// both themes.
namespace Bench {

struct SCase
{
    QString strName;
    QString strLanguages;
    QString strText;
    Test::STextStyle style;
    /// The summary line the case counts in.
    QString strGroup;
};

inline QList<SCase> MakeCases()
{
    const QStringList english = {
        QStringLiteral("Your changes have been saved. To undo them, open the History\n"
                       "panel and choose Restore (Ctrl+Z) within the next 30 minutes.\n"
                       "Files larger than 2 GB are uploaded in the background."),
        QStringLiteral("Warning: the certificate for mail.example.org expired on\n"
                       "March 14, 2024. Contact your administrator or check the\n"
                       "proxy settings before you continue with this connection."),
        QStringLiteral("Build finished with 3 errors and 12 warnings in 47 seconds.\n"
                       "Run the tests again with --verbose to see which assertion\n"
                       "failed, then fix the first error and rebuild the project."),
    };
    const QStringList german = {
        QStringLiteral("Die Änderungen wurden gespeichert. Größere Dateien werden\n"
                       "im Hintergrund übertragen; bitte schließen Sie das Fenster\n"
                       "nicht, bevor die Übertragung vollständig abgeschlossen ist."),
        QStringLiteral("Für die Straße und Hausnummer ist ein Eintrag erforderlich.\n"
                       "Prüfen Sie Ihre Angaben und wählen Sie dann Weiter, um die\n"
                       "Bestellung über 149,90 Euro zu bestätigen."),
    };
    const QStringList fonts = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                               QStringLiteral("Liberation Sans"),
                               QStringLiteral("Liberation Serif"),
                               QStringLiteral("Liberation Mono")};
    // Small UI and body text, then editor text at 18 pt, headings and HiDPI-looking content
    // at ratio 1. The large sizes come last so the small cases keep their texts.
    const QList<QList<int>> sizeSets = {{11, 12, 13, 14, 16}, {18, 20, 24, 28}};

    QList<SCase> cases;
    int n = 0;
    for (const QList<int>& sizes : sizeSets) {
        const QString group =
            QStringLiteral("paragraphs %1-%2 px").arg(sizes.first()).arg(sizes.last());
        for (const QString& font : fonts) {
            for (int size : sizes) {
                for (bool dark : {false, true}) {
                    const bool isGerman = n % 3 == 2;
                    SCase c;
                    c.strLanguages = isGerman ? QStringLiteral("deu+eng") : QStringLiteral("eng");
                    c.strText = isGerman ? german.at((n / 3) % german.size())
                                         : english.at(n % english.size());
                    c.style = dark ? Test::STextStyle::Dark(font, size)
                                   : Test::STextStyle::Light(font, size);
                    c.strName = QStringLiteral("%1 %2px %3 %4")
                                    .arg(font)
                                    .arg(size)
                                    .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                         isGerman ? QStringLiteral("deu") : QStringLiteral("eng"));
                    c.strGroup = group;
                    cases.append(c);
                    ++n;
                }
            }
        }
    }
    // A capital umlaut opening a line under a short line: at screen line spacing its dots
    // come close enough to the line above to be read there as a mark of their own.
    const QString umlautStart =
        QStringLiteral("Größe Straße\nÄnderungen für Übersetzungen gespeichert");
    for (const QString& font : fonts) {
        SCase c;
        c.strLanguages = QStringLiteral("deu+eng");
        c.strText = umlautStart;
        c.style = Test::STextStyle::Light(font, 13);
        c.strName = QStringLiteral("%1 13px light deu, line-initial Ä").arg(font);
        c.strGroup = QStringLiteral("line-initial Ä 13 px");
        cases.append(c);
    }
    return cases;
}

} // namespace Bench
