#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>

#include <memory>

namespace Vob {
class CProfile;
}

/// The last texts delivered, newest first. They are kept only while the program runs, or,
/// with the setting to keep them, also in a file of the user's own (mode 0600) in the
/// user's data folder, read at start and written at every change.
class CRecentTexts
{
public:
    static constexpr int kMaxTexts = 10;

    /// path: the file the texts are kept in while keeping is on.
    explicit CRecentTexts(QString path);

    /// The file in the user's data folder (~/.local/share/Brantwick/Quillion).
    static QString DefaultPath();

    const QStringList& Texts() const { return m_texts; }
    bool IsKept() const { return m_bKeep; }
    /// On: the texts go to the file now and with every change, and a file from an earlier
    /// run is read first (when loadStored). Off: the file goes. False when the file could
    /// not be written or removed; *error says why.
    bool SetKept(bool keep, bool loadStored, QString* error);
    /// Puts the text first; the same text from before moves up, the eleventh goes.
    bool Add(const QString& text, QString* error);
    /// Empties the list and the file.
    bool Clear(QString* error);

    /// The menu's name for a text: its first line with text, cut to about 40 characters.
    static QString MenuLabel(const QString& text);

private:
    bool Store(QString* error) const;
    void Load();

    QString m_strPath;
    QStringList m_texts;
    bool m_bKeep = false;
};

/// The "Recent Texts" submenu: one entry per text (its first line), then "Keep Recent
/// Texts" and "Clear Recent Texts". Its setting is kept in the profile's Settings.
class CRecentTextsMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CRecentTextsMenu(QWidget* parent = nullptr);

    /// Reads the setting (and, when it is on, the stored texts). path: the texts' file.
    void Load(Vob::CProfile& profile, const QString& path = CRecentTexts::DefaultPath());
    /// A text just delivered.
    void Add(const QString& text);
    const CRecentTexts& Texts() const { return *m_pTexts; }

signals:
    /// The user chose a text to put on the clipboard again.
    void TextChosen(const QString& text);
    /// Keeping or clearing failed; message names the file and the reason.
    void StoreFailed(const QString& message);

public:
    /// Makes the entries anew from the texts (each time the menu opens).
    void Rebuild();

private:
    void OnTriggered(QAction* action);
    void Report(bool stored, const QString& error);

    Vob::CProfile* m_pProfile = nullptr;
    std::unique_ptr<CRecentTexts> m_pTexts;
    QAction* m_pKeep = nullptr;
    QAction* m_pClear = nullptr;
};
