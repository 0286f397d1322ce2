#pragma once

#include "support/TextFixture.h"

#include <QFont>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <functional>

/// The pictures the benchmark reads: paragraphs of screen text in several languages, fonts,
/// sizes and both themes.
namespace Bench {

struct SCase
{
    QString strName;
    QString strLanguages;
    QString strText;
    Test::STextStyle style;
    /// The summary line the case counts in.
    QString strGroup;
    /// Draws the picture when the case is not plain text in one style (widgets, photographs,
    /// JPEG); empty for Test::RenderText(strText, style).
    std::function<QImage()> fnPicture;
};

inline QImage Picture(const SCase& c)
{
    return c.fnPicture ? c.fnPicture() : Test::RenderText(c.strText, c.style);
}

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
    // French, Spanish and Russian paragraphs at small UI and body sizes, each read with the
    // set a user of that language would choose: a Russian screen carries Latin names.
    // French puts a no-break space (U+00A0) inside guillemets and before : ; ? !.
    const QStringList french = {
        QStringLiteral("Vos modifications ont été enregistrées. Le dossier «\u00a0Projets\u00a0»\n"
                       "sera synchronisé dès que la connexion sera rétablie\u00a0; les\n"
                       "fichiers de plus de 2 Go sont envoyés en arrière-plan."),
        QStringLiteral("Attention\u00a0: le certificat de mail.exemple.fr a expiré le\n"
                       "14 mars 2024. Contactez votre administrateur ou vérifiez les\n"
                       "paramètres du proxy avant de continuer vers ce site."),
        QStringLiteral(
            "Impossible de supprimer le nœud «\u00a0Chapitre 3\u00a0»\u00a0: il contient\n"
            "encore 12 éléments. Déplacez-les d'abord, ou ouvrez l'aperçu\n"
            "pour vérifier leur contenu. Ça ne prend qu'un instant."),
    };
    const QStringList spanish = {
        QStringLiteral("Los cambios se han guardado. ¿Desea cerrar la sesión ahora?\n"
                       "Los archivos de más de 2 GB se subirán en segundo plano; no\n"
                       "apague el equipo hasta que termine la sincronización."),
        QStringLiteral("¡Atención! El certificado de correo.ejemplo.es caducó el\n"
                       "14 de marzo de 2024. Póngase en contacto con el administrador\n"
                       "o revise la configuración del proxy antes de continuar."),
        QStringLiteral("La contraseña debe tener al menos 8 caracteres, una mayúscula\n"
                       "y un número. ¿Ha olvidado su contraseña? Pulse «Recuperar» y\n"
                       "le enviaremos un código a su teléfono en menos de 5 minutos."),
    };
    const QStringList russian = {
        QStringLiteral("Изменения сохранены. Чтобы отменить их, откройте панель\n"
                       "«История» и нажмите Ctrl+Z в течение 30 минут. Файлы\n"
                       "больше 2 ГБ загружаются в фоновом режиме через Wi-Fi."),
        QStringLiteral("Внимание: срок действия сертификата mail.example.org истёк\n"
                       "14 марта 2024 г. Обратитесь к администратору или проверьте\n"
                       "настройки прокси-сервера перед подключением по HTTPS."),
        QStringLiteral("Сборка завершена: 3 ошибки и 12 предупреждений за 47 секунд.\n"
                       "Запустите тесты снова с ключом --verbose, исправьте первую\n"
                       "ошибку и пересоберите проект в Visual Studio Code."),
    };
    struct SLanguage
    {
        QString strName, strCode, strSet;
        const QStringList& texts;
    };
    const QList<SLanguage> languages = {
        {QStringLiteral("French"), QStringLiteral("fra"), QStringLiteral("fra"), french},
        {QStringLiteral("Spanish"), QStringLiteral("spa"), QStringLiteral("spa"), spanish},
        {QStringLiteral("Russian"), QStringLiteral("rus"), QStringLiteral("rus+eng"), russian},
    };
    const QList<int> smallSizes = sizeSets.first();
    for (const SLanguage& language : languages) {
        const QString group = QStringLiteral("%1 paragraphs %2-%3 px")
                                  .arg(language.strName)
                                  .arg(smallSizes.first())
                                  .arg(smallSizes.last());
        int k = 0;
        for (const QString& font : fonts) {
            for (int size : smallSizes) {
                for (bool dark : {false, true}) {
                    SCase c;
                    c.strLanguages = language.strSet;
                    c.strText = language.texts.at(k % language.texts.size());
                    c.style = dark ? Test::STextStyle::Dark(font, size)
                                   : Test::STextStyle::Light(font, size);
                    c.strName = QStringLiteral("%1 %2px %3 %4")
                                    .arg(font)
                                    .arg(size)
                                    .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                         language.strCode);
                    c.strGroup = group;
                    cases.append(c);
                    ++k;
                }
            }
        }
    }
    return cases;
}

/// Characters of text that the font does not draw itself (Qt would take them from another
/// font), and the family Qt actually chose when it is not the one asked for: a case whose
/// letters come from elsewhere measures another font than its name says.
inline QString FontShortfall(const QString& text, const QString& family)
{
    // The font file itself, not Qt's chain of fallbacks, which draws nearly everything.
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    QStringList shortfall;
    if (raw.familyName() != family)
        shortfall.append(QStringLiteral("family %1 instead").arg(raw.familyName()));
    QString missing;
    for (const char32_t character : text.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        if (character != U'\n' && !raw.supportsCharacter(character) && !missing.contains(one))
            missing += one;
    }
    if (!missing.isEmpty())
        shortfall.append(QStringLiteral("lacks \"%1\"").arg(missing));
    return shortfall.join(QStringLiteral("; "));
}

} // namespace Bench
