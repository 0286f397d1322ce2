#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace Ocr {

/// Whether language data files load. Tesseract aborts the whole process on a damaged model
/// (an assertion, not an error code), so each file is first loaded by a child process; its
/// verdict is kept in a file of its own by the data file's path, size and time of change,
/// and a file is tried again only once it has changed.
class CLanguageCheck
{
public:
    /// cacheFile empty: verdicts are kept for the life of this object only.
    explicit CLanguageCheck(QString cacheFile);

    /// The languages of the list whose data file in folder is there but does not load. A
    /// language without a file there is not this check's business.
    QStringList Damaged(const QString& folder, const QStringList& languages);

    /// The data file of a language in folder ("script/Latin" -> "script/Latin.traineddata").
    static QString DataFile(const QString& folder, const QString& language);
    enum class EVerdict
    {
        Loads,
        Fails,
        /// The child took too long: the file is not used now, and tried again next time.
        TimedOut,
        /// No child could be started: the file is used as it always was.
        Unchecked,
    };
    /// Loads the language in a child process.
    static EVerdict LoadsInChild(const QString& folder, const QString& language);

    /// Child processes started so far (the tests' way to see the cache at work).
    int ChildRuns() const { return m_nChildRuns; }

private:
    struct SVerdict
    {
        qint64 size = -1;
        qint64 modified = 0;
        bool loads = false;
    };
    void ReadCache();
    void WriteCache() const;

    QString m_strCacheFile;
    QHash<QString, SVerdict> m_verdicts;
    bool m_bCacheRead = false;
    int m_nChildRuns = 0;
};

} // namespace Ocr
