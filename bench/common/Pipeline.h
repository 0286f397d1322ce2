#pragma once

// What every accuracy benchmark offers on the reading's pipeline: --off STEP (repeatable)
// switches a step off, --trace DIR writes what each step was given and gave into a new
// private folder under DIR.

#include "engine/Pipeline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace Bench {

/// Writes each step's pictures (PNG) and lines (each line's box, then its words with their
/// boxes and confidences) as numbered files into one folder.
class CTraceFolder final : public Ocr::IPipelineTrace
{
public:
    explicit CTraceFolder(QString folder) : m_strFolder(std::move(folder)) {}

    /// A name for the files of the next picture read ("case-12"): they are numbered anew.
    void Begin(const QString& name)
    {
        std::lock_guard lock(m_mutex);
        m_strName = name;
        m_nNext = 0;
    }

    void Picture(QStringView step, const QImage& picture) override
    {
        std::lock_guard lock(m_mutex);
        picture.save(Path(step, u"png"));
    }

    void Lines(QStringView step, const QList<Ocr::SReadLine>& lines) override
    {
        std::lock_guard lock(m_mutex);
        QFile file(Path(step, u"txt"));
        if (!file.open(QIODevice::WriteOnly))
            return;
        QTextStream out(&file);
        for (const Ocr::SReadLine& line : lines) {
            out << Box(line.box) << " block " << line.nBlock << (line.bEndsParagraph ? " end" : "")
                << "\n";
            for (const Ocr::SReadWord& word : line.words)
                out << "    " << Box(word.box) << " " << QString::number(word.fConfidence, 'f', 1)
                    << " " << QString(word.nTabsBefore, u'\t') << word.strText << "\n";
        }
    }

    void Text(QStringView step, const QString& text) override
    {
        std::lock_guard lock(m_mutex);
        QFile file(Path(step, u"txt"));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

private:
    static QString Box(const QRect& box)
    {
        return QStringLiteral("%1,%2 %3x%4")
            .arg(box.x())
            .arg(box.y())
            .arg(box.width())
            .arg(box.height());
    }

    QString Path(QStringView step, QStringView extension)
    {
        return QStringLiteral("%1/%2-%3-%4.%5")
            .arg(m_strFolder, m_strName)
            .arg(m_nNext++, 2, 10, QChar(u'0'))
            .arg(step, extension);
    }

    std::mutex m_mutex;
    const QString m_strFolder;
    QString m_strName = QStringLiteral("picture");
    int m_nNext = 0;
};

inline QList<QCommandLineOption> PipelineOptions()
{
    QString names;
    for (const QStringView name : Ocr::StepNames())
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + name.toString();
    return {QCommandLineOption(QStringLiteral("steps"),
                               QStringLiteral("List the reading's steps, in order, and end.")),
            QCommandLineOption(QStringLiteral("off"),
                               QStringLiteral("Switch a step of the reading off: ") + names,
                               QStringLiteral("STEP")),
            QCommandLineOption(QStringLiteral("trace"),
                               QStringLiteral("Write what each step was given and gave into a "
                                              "new private folder under DIR."),
                               QStringLiteral("DIR"))};
}

/// Applies --off and --trace; false (with a message) on a step that does not exist or a
/// folder that cannot be made. *trace: the trace, when asked for.
inline bool ApplyPipelineOptions(const QCommandLineParser& parser,
                                 std::unique_ptr<CTraceFolder>* trace)
{
    if (parser.isSet(QStringLiteral("steps"))) {
        for (const QStringView name : Ocr::StepNames())
            std::printf("%s\n", qPrintable(name.toString()));
        std::exit(0);
    }
    for (const QString& name : parser.values(QStringLiteral("off"))) {
        Ocr::EStep step{};
        if (!Ocr::StepByName(name, &step)) {
            std::fprintf(stderr, "no step named %s\n", qPrintable(name));
            return false;
        }
        Ocr::CPipeline::SetOn(step, false);
    }
    if (parser.isSet(QStringLiteral("trace"))) {
        // Only this user may read it: it holds what was on the screen.
        QByteArray folder =
            QDir(parser.value(QStringLiteral("trace"))).absolutePath().toLocal8Bit() +
            "/trace-XXXXXX";
        if (!mkdtemp(folder.data())) {
            std::fprintf(stderr, "cannot make a folder under %s\n",
                         qPrintable(parser.value(QStringLiteral("trace"))));
            return false;
        }
        std::fprintf(stderr, "trace: %s\n", folder.constData());
        *trace = std::make_unique<CTraceFolder>(QString::fromLocal8Bit(folder));
        Ocr::CPipeline::SetTrace(trace->get());
    }
    return true;
}

} // namespace Bench
