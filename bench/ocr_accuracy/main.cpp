// Reads rendered screen text with the engine (TIFF file -> document -> text, models loaded
// once) and with the tesseract command-line program on the same file, and prints the
// character error rate and time of each, case by case and in a summary.
//
//   bench_ocr_accuracy [--no-invert] [--scale X] [--fixed-scale] [--padding N] [--var
//   name=value]...
//                      [--no-cli] [--only TEXT] [--show-errors] [--keep DIR]
//                      [--text TEXT [--font F] [--size PX] [--dark] [--lang SET]]

#include "BenchCase.h"
#include "common/Reading.h"
#include "engine/TesseractEngine.h"
#include "recognition/Adapter.h"
#include "recognition/Exceptions.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

using Bench::ReadWithCli;
using Bench::SReading;
using Bench::ReadWithEngine;
using Bench::ThreadCpuMs;

namespace {

QString ResidentMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmRSS:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    }
    return {};
}

qint64 KiB(const QString& vmRss)
{
    return vmRss.section(u' ', 0, 0).toLongLong();
}

struct SSummary
{
    double dSumEngine = 0, dSumCli = 0, dMaxEngine = 0, dMaxCli = 0, dMsEngine = 0, dMsCli = 0,
           dCpuEngine = 0;
    int nCount = 0, nOverOnePercent = 0;

    void Add(double cerEngine, double msEngine, double cpuEngine, double cerCli, double msCli)
    {
        dCpuEngine += cpuEngine;
        ++nCount;
        dSumEngine += cerEngine;
        dSumCli += cerCli;
        dMaxEngine = std::max(dMaxEngine, cerEngine);
        dMaxCli = std::max(dMaxCli, cerCli);
        dMsEngine += msEngine;
        dMsCli += msCli;
        if (cerEngine > 0.01)
            ++nOverOnePercent;
    }
    QString Text(bool withCli) const
    {
        const auto percent = [this](double sum) {
            return QStringLiteral("%1%").arg(sum / nCount * 100, 0, 'f', 3);
        };
        return QStringLiteral(
                   "%1 cases: mean CER engine %2 (max %3%, %4 above 1%), cli %5 "
                   "(max %6%); time engine %7 ms (cpu %10 ms), cli %8 ms per case, ratio %9")
            .arg(nCount)
            .arg(percent(dSumEngine))
            .arg(dMaxEngine * 100, 0, 'f', 2)
            .arg(nOverOnePercent)
            .arg(percent(dSumCli))
            .arg(dMaxCli * 100, 0, 'f', 2)
            .arg(dMsEngine / nCount, 0, 'f', 0)
            .arg(dMsCli / nCount, 0, 'f', 0)
            .arg(withCli ? QString::number(dMsEngine / dMsCli, 'f', 2) : QStringLiteral("-"))
            .arg(dCpuEngine / nCount, 0, 'f', 0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    Bench::PrepareProcess(argv);
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption noInvert(QStringLiteral("no-invert"),
                                      QStringLiteral("Do not invert dark backgrounds."));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Magnification for 96 dpi (default 2)."),
                                   QStringLiteral("x"));
    const QCommandLineOption fixedScale(
        QStringLiteral("fixed-scale"),
        QStringLiteral("Always magnify by --scale, whatever the letters' height."));
    const QCommandLineOption padding(QStringLiteral("padding"),
                                     QStringLiteral("Margin in prepared pixels (default 16)."),
                                     QStringLiteral("n"));
    const QCommandLineOption variable(QStringLiteral("var"),
                                      QStringLiteral("A Tesseract variable for the engine."),
                                      QStringLiteral("name=value"));
    const QCommandLineOption noCli(QStringLiteral("no-cli"),
                                   QStringLiteral("Skip the command-line program."));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Only cases whose name contains this."),
                                  QStringLiteral("text"));
    const QCommandLineOption showErrors(QStringLiteral("show-errors"),
                                        QStringLiteral("Print readings with errors."));
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("Keep the TIFF files in this folder."),
                                  QStringLiteral("dir"));
    const QCommandLineOption text(QStringLiteral("text"),
                                  QStringLiteral("Read this text (\\n between lines) instead."),
                                  QStringLiteral("text"));
    const QCommandLineOption font(QStringLiteral("font"),
                                  QStringLiteral("Font of --text (default DejaVu Sans)."),
                                  QStringLiteral("family"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Pixel size of --text (default 13)."),
                                  QStringLiteral("px"));
    const QCommandLineOption dark(QStringLiteral("dark"), QStringLiteral("--text on dark."));
    const QCommandLineOption languageSet(QStringLiteral("lang"),
                                         QStringLiteral("Languages of --text (default eng)."),
                                         QStringLiteral("set"));
    parser.addOptions({noInvert, scale, fixedScale, padding, variable, noCli, only, showErrors,
                       keep, text, font, size, dark, languageSet});
    parser.process(app);

    Ocr::CImagePreparation::SOptions preparation;
    preparation.bInvertDark = !parser.isSet(noInvert);
    if (parser.isSet(scale))
        preparation.dScale = parser.value(scale).toDouble();
    preparation.bFitTextHeight = !parser.isSet(fixedScale);
    if (parser.isSet(padding))
        preparation.nPadding = parser.value(padding).toInt();
    Ocr::CTesseractApi::Variables variables;
    for (const QString& assignment : parser.values(variable))
        variables.insert(assignment.section(u'=', 0, 0).toUtf8(),
                         assignment.section(u'=', 1).toUtf8());

    QTextStream out(stdout);
    const QString rssBefore = ResidentMemory();
    std::map<QString, std::unique_ptr<Ocr::CTesseractEngine>> engines;
    for (const QString& languages : {QStringLiteral("eng"), QStringLiteral("deu+eng")}) {
        auto engine = std::make_unique<Ocr::CTesseractEngine>(languages);
        engine->SetPreparation(preparation);
        engine->SetVariables(variables);
        Ocr::IDocument* probe = nullptr;
        if (Ocr::Failed(engine->CreateDocument(&probe))) {
            out << "cannot load " << languages << "\n";
            return 1;
        }
        probe->Release();
        if (languages == QStringLiteral("eng")) {
            const QString rssAfter = ResidentMemory();
            out << "Resident memory: " << rssBefore << " before the engine, " << rssAfter
                << " with the English model loaded (+" << KiB(rssAfter) - KiB(rssBefore)
                << " kB)\n";
        }
        engines[languages] = std::move(engine);
    }
    out << "Preparation: invert " << (preparation.bInvertDark ? "on" : "off") << ", scale "
        << (preparation.bFitTextHeight ? "by letter height, up to " : "") << preparation.dScale
        << ", padding " << preparation.nPadding << "\n\n";

    QTemporaryDir temporary;
    const QString folder = parser.isSet(keep) ? parser.value(keep) : temporary.path();
    QDir().mkpath(folder);
    const bool runCli = !parser.isSet(noCli);

    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
               .arg(QStringLiteral("case"), -48)
               .arg(QStringLiteral("scale"), 5)
               .arg(QStringLiteral("engine CER"), 11)
               .arg(QStringLiteral("ms"), 7)
               .arg(QStringLiteral("cpu ms"), 7)
               .arg(QStringLiteral("cli CER"), 9)
               .arg(QStringLiteral("ms"), 7);
    SSummary all;
    std::map<QString, SSummary> groups;
    int count = 0;
    QList<Bench::SCase> cases = Bench::MakeCases();
    if (parser.isSet(text)) {
        Bench::SCase c;
        c.strText = parser.value(text).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        c.strLanguages =
            parser.isSet(languageSet) ? parser.value(languageSet) : QStringLiteral("eng");
        const QString family =
            parser.isSet(font) ? parser.value(font) : QStringLiteral("DejaVu Sans");
        const int pixels = parser.isSet(size) ? parser.value(size).toInt() : 13;
        c.style = parser.isSet(dark) ? Test::STextStyle::Dark(family, pixels)
                                     : Test::STextStyle::Light(family, pixels);
        c.strName = QStringLiteral("custom");
        c.strGroup = c.strName;
        cases = {c};
        if (!engines.count(c.strLanguages)) {
            auto engine = std::make_unique<Ocr::CTesseractEngine>(c.strLanguages);
            engine->SetPreparation(preparation);
            engine->SetVariables(variables);
            engines[c.strLanguages] = std::move(engine);
        }
    }
    for (const Bench::SCase& c : cases) {
        if (parser.isSet(only) && !c.strName.contains(parser.value(only)))
            continue;
        const QString path = QStringLiteral("%1/case%2.tif").arg(folder).arg(count);
        QFile(path).open(QIODevice::WriteOnly);
        const QImage picture = Test::RenderText(c.strText, c.style);
        SaveBitmapAsTiff(picture, path);
        // The magnification the engine will choose, shown from its resolution.
        int dpi = 0;
        Ocr::CImagePreparation(preparation).Prepare(picture, 96 * picture.devicePixelRatio(), &dpi);
        const double chosenScale = dpi / (96 * picture.devicePixelRatio());

        const SReading engine = ReadWithEngine(*engines[c.strLanguages], path);
        const double cerEngine = Test::CharacterErrorRate(c.strText, engine.strText);
        SReading cli;
        double cerCli = 0;
        if (runCli) {
            cli = ReadWithCli(path, c.strLanguages);
            cerCli = Test::CharacterErrorRate(c.strText, cli.strText);
        }
        ++count;
        all.Add(cerEngine, engine.dMs, engine.dCpuMs, cerCli, cli.dMs);
        groups[c.strGroup].Add(cerEngine, engine.dMs, engine.dCpuMs, cerCli, cli.dMs);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(c.strName, -48)
                   .arg(chosenScale, 5, 'f', 2)
                   .arg(QStringLiteral("%1%").arg(cerEngine * 100, 0, 'f', 2), 11)
                   .arg(engine.dMs, 7, 'f', 0)
                   .arg(engine.dCpuMs, 7, 'f', 0)
                   .arg(QStringLiteral("%1%").arg(cerCli * 100, 0, 'f', 2), 9)
                   .arg(cli.dMs, 7, 'f', 0);
        if (parser.isSet(showErrors) && cerEngine > 0)
            out << "    engine: " << Test::NormalizedText(engine.strText) << "\n";
        if (parser.isSet(showErrors) && runCli && cerCli > 0)
            out << "    cli:    " << Test::NormalizedText(cli.strText) << "\n";
        out.flush();
    }
    if (count == 0)
        return 1;
    out << "\n";
    for (const auto& [group, summary] : groups)
        out << group << ": " << summary.Text(runCli) << "\n";
    out << "all: " << all.Text(runCli) << "\n";
    return 0;
}
