#pragma once

#include "engine/OcrEngine.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>
#include <thread>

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
    /// Runs the event loop until the reading has finished.
    void Wait();

    QString m_strText;
    QList<Ocr::SRange> m_doubtful;
    QStringList m_codes;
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
