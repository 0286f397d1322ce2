#pragma once

#include "engine/CodeReader.h"
#include "engine/OcrEngine.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>
#include <thread>

/// What a reading of one picture found: its text, the words of it the engine is unsure
/// of and (when asked for) every word with its box, and the codes in the picture.
struct SPictureReading
{
    QString strText;
    QList<Ocr::SRange> doubtful;
    /// Boxes in the picture's pixels; ranges into strText.
    QList<Ocr::SLayoutWord> words;
    QList<Ocr::SCode> codes;
};

/// Reads the picture on the calling thread as a selection is read: the codes in it, then its
/// text through a temporary TIFF file and the engine (with the codes painted over). Throws
/// what the reading throws (CEngineException, CPlatformException, ...). cancelled, when
/// given, tells that the results are no longer wanted.
SPictureReading ReadPicture(Ocr::IEngine& engine, QImage picture, bool wantDoubtful,
                            bool wantWords = false, const std::atomic<bool>* cancelled = nullptr);

/// One reading of a picture on a thread of its own: the codes in it and its text through
/// a temporary TIFF file and the engine. The thread that made it goes on meanwhile; the
/// results are valid once Finished() has come (or IsFinished()).
class CReading : public QObject
{
    Q_OBJECT
public:
    /// wantDoubtful: also ask the engine which words it is unsure of.
    CReading(Ocr::IEngine& engine, QImage picture, bool wantDoubtful);
    /// Cancels a reading still under way and waits for its thread.
    ~CReading() override;
    CReading(const CReading&) = delete;
    CReading& operator=(const CReading&) = delete;

    /// Asks the engine to stop; the results are then worthless.
    void Cancel();
    bool IsCancelled() const { return m_bCancelled.load(); }
    bool IsFinished() const { return m_bFinished.load(); }

    QString m_strText;
    QList<Ocr::SRange> m_doubtful;
    QStringList m_codes;
    /// Every word with its box, the codes with theirs, and the picture's size, for a text
    /// printed with its boxes.
    QList<Ocr::SLayoutWord> m_words;
    QList<Ocr::SCode> m_codeBoxes;
    QSize m_size;
    /// What the reading threw (a CEngineException, a CPlatformException, ...), if anything.
    std::exception_ptr m_error;

signals:
    void Finished();

private:
    void Run(QImage picture, bool wantDoubtful);

    Ocr::IEngine& m_engine;
    std::atomic<bool> m_bFinished{false};
    std::atomic<bool> m_bCancelled{false};
    std::thread m_thread;
};
