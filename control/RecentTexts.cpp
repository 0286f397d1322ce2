#include "control/RecentTexts.h"

#include "res/Texts.h"
#include "vob/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kKeepEntry = QStringLiteral("KeepRecentTexts");
const QString kTextsKey = QStringLiteral("texts");
// About this many characters of a text's first line name it in the menu.
constexpr qsizetype kLabelLength = 40;
// A file larger than this is no list of ours (ten pages of text are far less): left unread.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

QString NotStored(const QString& path, const QString& reason)
{
    return Res::LoadString(Res::IDS_RECENT_NOT_STORED).arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

CRecentTexts::CRecentTexts(QString path) : m_strPath(std::move(path)) {}

QString CRecentTexts::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Brantwick/Quillion/recent-texts.json");
}

bool CRecentTexts::SetKept(bool keep, bool loadStored, QString* error)
{
    m_bKeep = keep;
    if (!keep) {
        // Kept no longer: nothing of them stays on the disk.
        if (QFileInfo::exists(m_strPath) && !QFile::remove(m_strPath)) {
            *error = NotStored(m_strPath, QFile(m_strPath).errorString());
            return false;
        }
        return true;
    }
    if (loadStored) {
        const QStringList current = m_texts;
        Load();
        // Texts read in this run come before the stored ones.
        for (qsizetype i = current.size() - 1; i >= 0; --i) {
            m_texts.removeAll(current.at(i));
            m_texts.prepend(current.at(i));
        }
        while (m_texts.size() > kMaxTexts)
            m_texts.removeLast();
    }
    return Store(error);
}

bool CRecentTexts::Add(const QString& text, QString* error)
{
    if (text.isEmpty())
        return true;
    m_texts.removeAll(text);
    m_texts.prepend(text);
    while (m_texts.size() > kMaxTexts)
        m_texts.removeLast();
    return !m_bKeep || Store(error);
}

bool CRecentTexts::Clear(QString* error)
{
    m_texts.clear();
    if (QFileInfo::exists(m_strPath) && !QFile::remove(m_strPath)) {
        *error = NotStored(m_strPath, QFile(m_strPath).errorString());
        return false;
    }
    return true;
}

QString CRecentTexts::MenuLabel(const QString& text)
{
    QString line;
    for (const QString& candidate : text.split(u'\n')) {
        line = candidate.simplified();
        if (!line.isEmpty())
            break;
    }
    if (line.size() > kLabelLength) {
        // Cut at the last blank before the limit, unless that leaves too little.
        qsizetype cut = line.lastIndexOf(u' ', kLabelLength);
        if (cut < kLabelLength / 2)
            cut = kLabelLength;
        // A letter outside the basic plane is never split.
        if (cut > 0 && line.at(cut - 1).isHighSurrogate())
            --cut;
        line = line.left(cut) + QChar(0x2026);
    }
    return line;
}

bool CRecentTexts::Store(QString* error) const
{
    const QFileInfo info(m_strPath);
    QDir folder = info.absoluteDir();
    if (!folder.exists()) {
        if (!folder.mkpath(QStringLiteral("."))) {
            *error = NotStored(m_strPath, QStringLiteral("mkdir"));
            return false;
        }
        QFile::setPermissions(folder.absolutePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QSaveFile file(m_strPath);
    // Readable by the user alone before a single text is in it.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        *error = NotStored(m_strPath, file.errorString());
        return false;
    }
    QJsonArray texts;
    for (const QString& text : m_texts)
        texts.append(text);
    file.write(QJsonDocument(QJsonObject{{kTextsKey, texts}}).toJson());
    if (!file.commit()) {
        *error = NotStored(m_strPath, file.errorString());
        return false;
    }
    return true;
}

void CRecentTexts::Load()
{
    // A missing, damaged or foreign file is an empty list.
    m_texts.clear();
    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return;
    const QJsonArray texts =
        QJsonDocument::fromJson(file.readAll()).object().value(kTextsKey).toArray();
    for (const QJsonValue& text : texts) {
        if (text.isString() && !text.toString().isEmpty() && !m_texts.contains(text.toString()))
            m_texts.append(text.toString());
        if (m_texts.size() == kMaxTexts)
            break;
    }
}

CRecentTextsMenu::CRecentTextsMenu(QWidget* parent)
    : QMenu(parent), m_pTexts(std::make_unique<CRecentTexts>(CRecentTexts::DefaultPath()))
{
    setTitle(Res::LoadString(Res::IDS_RECENT_TEXTS));
    connect(this, &QMenu::triggered, this, &CRecentTextsMenu::OnTriggered);
    // Built afresh each time it opens; never while one of its entries is being triggered.
    connect(this, &QMenu::aboutToShow, this, &CRecentTextsMenu::Rebuild);
    Rebuild();
}

void CRecentTextsMenu::Load(Vob::CProfile& profile, const QString& path)
{
    m_pProfile = &profile;
    m_pTexts = std::make_unique<CRecentTexts>(path);
    if (profile.GetProfileInt(kSettings, kKeepEntry, 0) != 0) {
        QString error;
        // The file is read; it is written again only when a text comes.
        Report(m_pTexts->SetKept(true, true, &error), error);
    }
    Rebuild();
}

void CRecentTextsMenu::Add(const QString& text)
{
    QString error;
    Report(m_pTexts->Add(text, &error), error);
    Rebuild();
}

void CRecentTextsMenu::Rebuild()
{
    clear();
    const QStringList& texts = m_pTexts->Texts();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // "&1" to "&9", then "1&0": a key chooses each.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QString label = CRecentTexts::MenuLabel(texts.at(i));
        label.replace(u'&', QStringLiteral("&&"));
        QAction* action = addAction(number + u' ' + label);
        action->setData(int(i));
    }
    if (texts.isEmpty())
        addAction(Res::LoadString(Res::IDS_RECENT_NONE))->setEnabled(false);
    addSeparator();
    m_pKeep = addAction(Res::LoadString(Res::IDS_RECENT_KEEP));
    m_pKeep->setCheckable(true);
    m_pKeep->setChecked(m_pTexts->IsKept());
    m_pClear = addAction(Res::LoadString(Res::IDS_RECENT_CLEAR));
    m_pClear->setEnabled(!texts.isEmpty());
}

void CRecentTextsMenu::OnTriggered(QAction* action)
{
    QString error;
    if (action == m_pKeep) {
        const bool keep = m_pKeep->isChecked();
        Report(m_pTexts->SetKept(keep, false, &error), error);
        if (m_pProfile)
            m_pProfile->WriteProfileInt(kSettings, kKeepEntry, keep ? 1 : 0);
    } else if (action == m_pClear) {
        Report(m_pTexts->Clear(&error), error);
    } else if (action->data().isValid()) {
        const qsizetype index = action->data().toInt();
        if (index >= 0 && index < m_pTexts->Texts().size()) {
            const QString text = m_pTexts->Texts().at(index);
            // Chosen again, it is the newest.
            Report(m_pTexts->Add(text, &error), error);
            emit TextChosen(text);
        }
    }
}

void CRecentTextsMenu::Report(bool stored, const QString& error)
{
    if (!stored)
        emit StoreFailed(error);
}
