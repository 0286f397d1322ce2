// Reads pictures of real widgets (lists with a selected row, dark bars over light pages,
// grey hints, coloured labels, tables, menus) with the engine (TIFF file -> document ->
// text, models loaded once) and with the tesseract command-line program on the same file,
// and prints the error rates and time of each, case by case and per scene, then how well
// the engine's doubtful words point at its wrong words.
//
//   bench_ui_accuracy [--no-cli] [--no-repair] [--only TEXT] [--all] [--show-errors]
//                     [--keep DIR] [--var name=value]... [--no-invert] [--global-ground]
//                     [--keep-frames] [--single-look]

#include "UiScenes.h"
#include "UiScore.h"
#include "common/DoubtfulWords.h"
#include "common/Pipeline.h"
#include "common/Reading.h"
#include "engine/Ref.h"
#include "engine/TesseractEngine.h"
#include "recognition/Adapter.h"
#include "recognition/Exceptions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

using Bench::ReadWithCli;
using Bench::ReadWithEngine;
using Bench::SReading;

namespace {

// Sums for one scene, or for the whole run. Add takes one case at a time and nothing is divided
// until a row is printed, so the same type serves both, and a mean always weighs each case
// equally.
struct STally
{
    // The divisor of the means in the summary; a tally that has had no Add must not be printed.
    int nCases = 0;
    // Running sums, not means: the rates are fractions, where 1.0 stands for 100%, and the times
    // are milliseconds.
    double dBagEngine = 0, dOrderedEngine = 0, dBagCli = 0, dMsEngine = 0, dMsCli = 0;
    // The worst single case, which a mean over many good cases would hide. Zero is a fit start
    // because an error rate is not negative.
    double dMaxBagEngine = 0;
    /// Characters read beyond those shown (Bench::SurplusCharacters).
    qsizetype nSurplusEngine = 0, nSurplusCli = 0;

    void Add(double bagEngine, double orderedEngine, double bagCli, double msEngine, double msCli,
             qsizetype surplusEngine, qsizetype surplusCli)
    {
        ++nCases;
        nSurplusEngine += surplusEngine;
        nSurplusCli += surplusCli;
        dBagEngine += bagEngine;
        dOrderedEngine += orderedEngine;
        dBagCli += bagCli;
        dMsEngine += msEngine;
        dMsCli += msCli;
        dMaxBagEngine = std::max(dMaxBagEngine, bagEngine);
    }
};

// Turns a fraction into text: 0.125 gives "12.50%", or "12.5%" with one decimal. A bag rate may
// pass 100%, since noise words add their length: "ab" read as "ab cdef" costs 4 over 2 characters,
// "200.00%".
QString Percent(double value, int decimals = 2)
{
    return QStringLiteral("%1%").arg(value * 100, 0, 'f', decimals);
}

// The looks in which one scene is drawn. With all set it is the full product, 6 families by 3
// sizes by 2 pixel ratios, 36 looks; otherwise a sample of 7 that shifts with the scene index, so
// that the scenes together cover more combinations than one of them does.
QList<Bench::SLook> Looks(int sceneIndex, bool all)
{
    const QStringList families = {
        QStringLiteral("DejaVu Sans"),      QStringLiteral("DejaVu Serif"),
        QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Liberation Serif"), QStringLiteral("Liberation Mono")};
    const int sizes[] = {12, 13, 15};
    QList<Bench::SLook> looks;
    for (int f = 0; f < families.size(); ++f) {
        if (all) {
            for (const int size : sizes)
                for (const qreal dpr : {1.0, 2.0})
                    looks.append({families.at(f), size, dpr});
        } else {
            // Every family once per scene, the sizes taking turns.
            looks.append({families.at(f), sizes[(sceneIndex + f) % 3], 1.0});
        }
    }
    // One look at double pixel ratio per scene, its family moving on with the scene: scene 0 takes
    // the first family, scene 7 the second. The full product already holds this look, so adding it
    // there would count a case twice.
    if (!all)
        looks.append({families.at(sceneIndex % families.size()), 13, 2.0});
    return looks;
}

/// The offscreen platform complains about every shown menu; nothing to learn from it.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Everything else still goes to stderr, which keeps the table on stdout free of messages.
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        fprintf(stderr, "%s\n", qPrintable(message));
    (void)type;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::PrepareProcess(argv);
    // Installed before the application object, so that messages given while the platform plugin
    // starts pass through it too.
    qInstallMessageHandler(QuietHandler);
    QApplication app(argc, argv);
    // Style and palette are fixed so that the pictures do not follow the desktop's theme. The
    // palette is asked of the application's style, so the style has to be set first.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption noRepair(
        QStringLiteral("no-repair"),
        QStringLiteral("Leave the engine's readings as Tesseract gives them (no token repair)."));
    const QCommandLineOption noCli(QStringLiteral("no-cli"),
                                   QStringLiteral("Skip the command-line program."));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Only cases whose name contains this."),
                                  QStringLiteral("text"));
    const QCommandLineOption all(QStringLiteral("all"),
                                 QStringLiteral("Every family, size and pixel ratio per scene."));
    const QCommandLineOption showErrors(QStringLiteral("show-errors"),
                                        QStringLiteral("Print readings with errors."));
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("Keep the TIFF files in this folder."),
                                  QStringLiteral("dir"));
    const QCommandLineOption variable(QStringLiteral("var"),
                                      QStringLiteral("A Tesseract variable for the engine."),
                                      QStringLiteral("name=value"));
    const QCommandLineOption singleLook(
        QStringLiteral("single-look"),
        QStringLiteral("Keep the first reading, also when Tesseract is unsure of it."));
    const QCommandLineOption noInvert(QStringLiteral("no-invert"),
                                      QStringLiteral("Do not invert dark backgrounds."));
    const QCommandLineOption globalGround(
        QStringLiteral("global-ground"),
        QStringLiteral("One grey picture, inverted as a whole, instead of local grounds."));
    const QCommandLineOption keepFrames(
        QStringLiteral("keep-frames"),
        QStringLiteral("Leave frames, check boxes and icons in the ink map."));
    const QCommandLineOption bands = Bench::BandsOption();
    parser.addOptions({singleLook, bands, noRepair, noCli, only, all, showErrors, keep, variable,
                       noInvert, globalGround, keepFrames});
    parser.addOptions(Bench::PipelineOptions());
    // Ends the process itself on --help or an unknown option, so every option must have been added
    // by now.
    parser.process(app);
    // Declared ahead of the engine and therefore destroyed after it, when main returns.
    std::unique_ptr<Bench::CTraceFolder> trace;
    if (!Bench::ApplyPipelineOptions(parser, &trace))
        return 2;

    // The switches are negative: each step is on unless its option is given.
    Ocr::CImagePreparation::SOptions preparation;
    preparation.bInvertDark = !parser.isSet(noInvert);
    preparation.bLookAgain = !parser.isSet(singleLook);
    preparation.bLocalGround = !parser.isSet(globalGround);
    preparation.bRemoveFrames = !parser.isSet(keepFrames);
    Ocr::CTesseractApi::Variables variables;
    // Splits at the first "=" only, so "a=b=c" sets a to "b=c"; without any "=" the value is
    // empty.
    for (const QString& assignment : parser.values(variable))
        variables.insert(assignment.section(u'=', 0, 0).toUtf8(),
                         assignment.section(u'=', 1).toUtf8());
    QTextStream out(stdout);
    Ocr::CTesseractEngine engine(QStringLiteral("eng"));
    engine.SetPreparation(preparation);
    engine.SetVariables(variables);
    {
        // Creates one document and drops it at once, so that an engine that cannot load ends the
        // run here and not in the middle of the table.
        Ocr::Ref<Ocr::IDocument> probe;
        if (Ocr::Failed(engine.CreateDocument(probe.Out()))) {
            out << "cannot load eng\n";
            return 1;
        }
    }
    // Done ahead of the loop, outside the timed readings.
    if (parser.isSet(bands))
        engine.WarmUp();

    // Removed with its files when main returns; files written to a --keep folder stay.
    QTemporaryDir temporary;
    const QString folder = parser.isSet(keep) ? parser.value(keep) : temporary.path();
    QDir().mkpath(folder);
    const bool runCli = !parser.isSet(noCli);
    // Set through the returned reference before the first reading, so that it holds for the whole
    // run.
    if (parser.isSet(noRepair))
        Bench::RepairRules() = ETokenRule::None;

    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg(QStringLiteral("case"), -50)
               .arg(QStringLiteral("engine bag"), 10)
               .arg(QStringLiteral("ordered"), 8)
               .arg(QStringLiteral("ms"), 6)
               .arg(QStringLiteral("cli bag"), 8)
               .arg(QStringLiteral("ms"), 6);
    // Ordered by scene name, so the summary rows come alphabetically and not in the order of
    // SceneNames.
    std::map<QString, STally> scenes;
    STally total;
    Bench::CDoubtTally doubts;
    int differing = 0;
    int count = 0;
    const QStringList names = Bench::SceneNames();
    for (int s = 0; s < names.size(); ++s) {
        for (const Bench::SLook& look : Looks(s, parser.isSet(all))) {
            const Bench::SUiCase c = Bench::MakeScene(names.at(s), look);
            // The name is known only once the picture is made, so skipped cases are drawn too. The
            // match is case-sensitive and may lie anywhere in the name.
            if (parser.isSet(only) && !c.strName.contains(parser.value(only)))
                continue;
            // The number counts the cases kept, not those skipped: the third one to pass the
            // filter is ui2.tif.
            const QString path = QStringLiteral("%1/ui%2.tif").arg(folder).arg(count++);
            // Creates the file, or empties one left from an earlier run in a kept folder; the
            // temporary QFile closes it again at the end of the statement.
            QFile(path).open(QIODevice::WriteOnly);
            SaveBitmapAsTiff(c.image, path);
            const QString expected = c.expected.join(u'\n');

            const SReading read = ReadWithEngine(engine, path);
            // For "Ctrl" read as "Ctri X" the pair costs 1 and the noise word 1, so the bag rate
            // is 2 / 4, 50%, and the surplus below is "Xi". "Edit File" for "File Edit" has a bag
            // rate of 0.
            const double bag = Bench::BagErrorRate(expected, read.strText);
            const double ordered = Test::CharacterErrorRate(expected, read.strText);
            // The confidences come from a second, untimed reading of the same file. A word
            // is wrong as the bag score has it: right wherever it stands.
            QString again;
            const QList<Ocr::SWord> words = Bench::ReadWords(engine, path, &again);
            const QStringList wordTexts = Bench::WordTexts(again, words);
            const QList<bool> wrongWords =
                Bench::WrongWordsInBag(Bench::SplitWords(expected), wordTexts);
            doubts.Add(words, wrongWords);
            // An exact comparison, blanks included; the count is only reported at the end and
            // changes no score.
            differing += again == read.strText ? 0 : 1;
            // Stays as it is under --no-cli: the case line then shows a bag rate of 0.00%, which
            // means not run, while the summary prints "-".
            SReading cli;
            double bagCli = 0;
            if (runCli) {
                cli = ReadWithCli(path, QStringLiteral("eng"));
                bagCli = Bench::BagErrorRate(expected, cli.strText);
            }
            const QString surplus = Bench::SurplusCharacters(expected, read.strText);
            const QString surplusCli = Bench::SurplusCharacters(expected, cli.strText);
            // The first case of a scene creates its tally, so no scene without cases gets a row.
            scenes[c.strScene].Add(bag, ordered, bagCli, read.dMs, cli.dMs, surplus.size(),
                                   runCli ? surplusCli.size() : 0);
            // Fed by case, not by scene: two cases at 10% in one scene and one at 40% in another
            // give 20% overall, not 25%.
            total.Add(bag, ordered, bagCli, read.dMs, cli.dMs, surplus.size(),
                      runCli ? surplusCli.size() : 0);
            out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                       .arg(c.strName, -50)
                       .arg(Percent(bag), 10)
                       .arg(Percent(ordered), 8)
                       .arg(read.dMs, 6, 'f', 0)
                       .arg(Percent(bagCli), 8)
                       .arg(cli.dMs, 6, 'f', 0);
            if (parser.isSet(showErrors) && bag > 0)
                out << "    engine: " << Test::NormalizedText(read.strText) << "\n"
                    << "    extra:  " << surplus << "\n";
            // Printed for cases without errors as well, since doubt cast on a right word matters
            // as much as a wrong word.
            if (parser.isSet(showErrors))
                out << Bench::WordConfidences(words, wordTexts, wrongWords);
            if (parser.isSet(showErrors) && runCli && bagCli > 0)
                out << "    cli:    " << Test::NormalizedText(cli.strText) << "\n"
                    << "    extra:  " << surplusCli << "\n";
            // Shows each case as soon as it is done, as a full run can be long.
            out.flush();
        }
    }
    // Nothing passed --only; going on would divide by zero in the last row.
    if (total.nCases == 0)
        return 1;

    out << "\n"
        << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n")
               .arg(QStringLiteral("scene"), -22)
               .arg(QStringLiteral("cases"), 5)
               .arg(QStringLiteral("engine bag"), 10)
               .arg(QStringLiteral("max"), 8)
               .arg(QStringLiteral("ordered"), 8)
               .arg(QStringLiteral("extra"), 6)
               .arg(QStringLiteral("ms"), 6)
               .arg(QStringLiteral("cli bag"), 8)
               .arg(QStringLiteral("extra"), 6)
               .arg(QStringLiteral("ms"), 6);
    // Prints one summary line. Rates and times are means per case, the two "extra" columns are
    // sums, and "max" is the worst case. Needs a tally with at least one case.
    auto row = [&](const QString& name, const STally& t) {
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n")
                   .arg(name, -22)
                   .arg(t.nCases, 5)
                   .arg(Percent(t.dBagEngine / t.nCases), 10)
                   .arg(Percent(t.dMaxBagEngine, 1), 8)
                   .arg(Percent(t.dOrderedEngine / t.nCases), 8)
                   .arg(t.nSurplusEngine, 6)
                   .arg(t.dMsEngine / t.nCases, 6, 'f', 0)
                   .arg(runCli ? Percent(t.dBagCli / t.nCases) : QStringLiteral("-"), 8)
                   .arg(runCli ? QString::number(t.nSurplusCli) : QStringLiteral("-"), 6)
                   .arg(t.dMsCli / t.nCases, 6, 'f', 0);
    };
    for (const auto& [name, tally] : scenes)
        row(name, tally);
    row(QStringLiteral("all"), total);
    out << "\n" << doubts.Text();
    if (differing)
        out << "  (" << differing << " second readings differ from the first)\n";
    // High error rates do not change the exit code: 0 means that cases were read, 1 that the
    // engine did not load or no case matched, 2 that the pipeline options were refused.
    return 0;
}
