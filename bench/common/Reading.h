#pragma once

// What both accuracy benchmarks share: reading one TIFF file with the engine and with the
// tesseract command-line program, timed, under the same thread limit as the program.

#include "recognition/Adapter.h"
#include "recognition/Exceptions.h"

#include <QCommandLineOption>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace Bench {

/// Like the program itself: OpenMP reads its limit only when the library loads, so the
/// benchmark sets it and starts itself over once; widgets are drawn offscreen.
inline void PrepareProcess(char** argv)
{
    if (!std::getenv("OMP_THREAD_LIMIT")) {
        setenv("OMP_THREAD_LIMIT", "1", 1);
        execv("/proc/self/exe", argv);
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

/// --bands: read as a region selection does, with the engine's other instances loaded
/// (CTesseractEngine::WarmUp), so that pictures of several lines are read in bands.
inline QCommandLineOption BandsOption()
{
    return QCommandLineOption(
        QStringLiteral("bands"),
        QStringLiteral("Read as a region selection does: the other instances loaded, pictures "
                       "of several lines in bands on all of them."));
}

/// Processor time of this thread: unlike the clock, it hardly moves when other programs
/// share the cores. The engine runs on this thread alone (OMP_THREAD_LIMIT=1).
inline double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct SReading
{
    QString strText;
    double dMs = 0;
    double dCpuMs = 0;
    bool bOk = false;
};

/// The repairs of read addresses and codes the engine's readings get (--no-repair: none).
inline TokenRules& RepairRules()
{
    static TokenRules rules = ETokenRule::All;
    return rules;
}

inline SReading ReadWithEngine(Ocr::IEngine& engine, const QString& path)
{
    SReading reading;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = ThreadCpuMs();
    try {
        reading.strText = RecognizeFile(engine, path, nullptr, RepairRules());
        reading.bOk = true;
    } catch (const CEngineException& e) {
        reading.strText = QStringLiteral("<engine error %1>").arg(quint32(e.Code()), 0, 16);
    }
    reading.dMs = double(timer.nsecsElapsed()) / 1e6;
    reading.dCpuMs = ThreadCpuMs() - cpuStart;
    return reading;
}

inline SReading ReadWithCli(const QString& path, const QString& languages)
{
    SReading reading;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("tesseract"),
                  {path, QStringLiteral("stdout"), QStringLiteral("-l"), languages});
    process.waitForFinished(60'000);
    reading.dMs = double(timer.nsecsElapsed()) / 1e6;
    reading.bOk = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    reading.strText = QString::fromUtf8(process.readAllStandardOutput());
    return reading;
}

} // namespace Bench
