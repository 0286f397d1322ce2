// The reading languages in the context menu.
#include "control/ScreenOCRDlg.h"

#include "engine/LanguageData.h"
#include "res/Texts.h"
#include "vob/MessageBox.h"
#include "vob/Profile.h"

#include <QDir>

#include <algorithm>

namespace {

// Must match the section name in ScreenOCRDlg.cpp, or the languages would be stored apart from the
// other settings.
const QString kSettings = QStringLiteral("Settings");
const QString kLanguages = QStringLiteral("Languages");

} // namespace

QString CScreenOCRDlg::LanguageDisplayName(const QString& language)
{
    return Res::LanguageName(Ocr::LanguageData::EnglishName(language));
}

void CScreenOCRDlg::SetReadingLanguages(const QStringList& installed, const QStringList& inUse,
                                        const QString& dataFolder)
{
    // Replaces any choice made in the menu, without storing it or emitting ReadingLanguagesChosen.
    m_installedLanguages = installed;
    m_languagesInUse = inUse;
    m_strLanguageFolder = dataFolder;
    BuildLanguageMenu();
}

void CScreenOCRDlg::SetStartHint(const QString& text)
{
    m_strStartHint = text;
    // Before Create only the text is kept, and OnInitDialog arms the timer. If the timer is
    // already pending, its tick picks up the new text, so it is not restarted.
    if (!text.isEmpty() && m_pProfile && !IsTimerActive(TIMER_WELCOME_HINT))
        SetTimer(TIMER_WELCOME_HINT, 100);
}

void CScreenOCRDlg::BuildLanguageMenu()
{
    // This deletes the menu's own actions, so no pointer to an entry may be kept across a rebuild.
    m_menuLanguage.clear();
    // Languages in use whose data is gone are offered too, so they can be unchecked.
    QStringList offered = m_installedLanguages;
    for (const QString& language : std::as_const(m_languagesInUse)) {
        if (!offered.contains(language))
            offered.append(language);
    }
    struct SEntry
    {
        QString name;
        QString language;
    };
    QList<SEntry> entries;
    for (const QString& language : std::as_const(offered))
        entries.append({LanguageDisplayName(language), language});
    std::sort(entries.begin(), entries.end(), [](const SEntry& a, const SEntry& b) {
        // Entries with the same display name are ordered by their code; std::sort alone would
        // leave their order open.
        const int order = QString::localeAwareCompare(a.name, b.name);
        return order != 0 ? order < 0 : a.language < b.language;
    });
    // An ampersand in a name is doubled, because Qt would otherwise take it as the mark of a
    // shortcut letter.
    for (const SEntry& entry : std::as_const(entries)) {
        // The name alone can be ambiguous ("Chinese" twice from scripts); the code tells.
        QAction* action = m_menuLanguage.addAction(QStringLiteral("%1 (%2)").arg(
            QString(entry.name).replace(u'&', QStringLiteral("&&")), entry.language));
        action->setCheckable(true);
        action->setChecked(m_languagesInUse.contains(entry.language));
        // The data is a string here but an int for the explanation entry; OnLanguageToggled tells
        // the two apart by that type.
        action->setData(entry.language);
    }
    if (!entries.isEmpty())
        m_menuLanguage.addSeparator();
    m_menuLanguage.addAction(Res::LoadString(Res::IDS_INSTALLED_LANGUAGES))
        ->setData(IDM_LANGUAGES_INFO);
}

void CScreenOCRDlg::OnLanguageToggled(QAction* action)
{
    if (action->data().typeId() != QMetaType::QString) {
        OnSysCommand(action->data().toInt()); // the explanation entry
        return;
    }
    const QString language = action->data().toString();
    QStringList chosen = m_languagesInUse;
    // Qt flips the check mark before it emits triggered, so this is already the new state.
    if (action->isChecked()) {
        // Added last: the first language stays the one Tesseract trusts most.
        if (!chosen.contains(language))
            chosen.append(language);
    } else {
        chosen.removeAll(language);
    }
    // The menu is not rebuilt, so an unchecked language without data stays listed until the next
    // BuildLanguageMenu. Unchecking the last language leaves an empty list, which is stored and
    // emitted like any other.
    m_languagesInUse = chosen;
    if (m_pProfile)
        CheckStored(
            m_pProfile->WriteProfileString(kSettings, kLanguages, Ocr::LanguageData::Join(chosen)));
    emit ReadingLanguagesChosen(chosen);
}

void CScreenOCRDlg::ShowLanguagesInfo()
{
    const QString folder = m_strLanguageFolder.isEmpty()
                               ? Res::LoadString(Res::IDS_NO_LANGUAGE_FOLDER)
                               : QDir::toNativeSeparators(m_strLanguageFolder);
    Vob::MessageBox(this, Res::LoadString(Res::IDS_LANGUAGES_EXPLAINED).arg(folder),
                    QMessageBox::Information);
}
