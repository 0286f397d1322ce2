// Reads rendered screen text with the engine (TIFF file -> document -> text, models loaded
// once) and with the tesseract command-line program on the same file, and prints the
// character error rate and time of each, case by case and in a summary, then how well the
// engine's doubtful words point at its wrong words.
//
//   bench_ocr_accuracy [--single-look] [--no-invert] [--scale X] [--fixed-scale] [--padding N]
//   [--var name=value]...
//                      [--no-cli] [--no-repair] [--only TEXT] [--show-errors] [--keep DIR]
//                      [--text TEXT [--font F] [--size PX] [--dark] [--lang SET]]
//                      [--compare-languages SET SET...]
//
// The hard-condition cases (Conditions.cpp: code editors, JPEG, subpixel text, small text,
// busy grounds, chat and mail, HiDPI, line-initial umlauts) are read only when the --only
// text holds "hard:": "--only hard:" for all, "--only hard:code" for one group. Any other
// run reads the cases it read before.
//
// --compare-languages eng eng+deu+fra: what a wider language set costs. The cases written
// for the first set are read by the engine with each set in turn, picture by picture, so
// that the same load on the machine falls on every set; the command-line program is not run.

#include "BenchCase.h"
#include "Conditions.h"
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
#include <memory>
#include <vector>

using Bench::ReadWithCli;
using Bench::ReadWithEngine;
using Bench::SReading;
using Bench::ThreadCpuMs;

namespace {

// Takes the VmRSS line of /proc/self/status and returns its value with the unit still on it, such
// as "51234 kB". The result is empty when the file cannot be opened or holds no such line; KiB()
// turns that into 0.
QString ResidentMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // mid(6) drops the six characters of "VmRSS:", and trimmed() removes the blanks that pad
        // the number.
        if (line.startsWith("VmRSS:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    }
    return {};
}

// Takes the part before the first space as a number, so "51234 kB" gives 51234. An empty string
// gives 0, because toLongLong() returns 0 for text it cannot convert; the differences printed from
// it then carry no meaning, but nothing fails.
qint64 KiB(const QString& vmRss)
{
    return vmRss.section(u' ', 0, 0).toLongLong();
}

// Running totals for the engine and the command-line program over a group of cases. Add() takes
// one case at a time, and the division by the number of cases happens only in Text(), so the same
// type serves a single group and the whole run.
struct SSummary
{
    // Error rates are kept as fractions, 0.01 being one per cent, and times in milliseconds.
    // Text() multiplies the rates by 100 when printing.
    double dSumEngine = 0, dSumCli = 0, dMaxEngine = 0, dMaxCli = 0, dMsEngine = 0, dMsCli = 0,
           dCpuEngine = 0;
    int nCount = 0, nOverOnePercent = 0;

    // Called once per case. Without the command-line program the caller passes 0 as cerCli, which
    // leaves that side's sum and maximum at 0.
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
        // The comparison is strict: a case at exactly 1% is not counted as being above it.
        if (cerEngine > 0.01)
            ++nOverOnePercent;
    }
    // Needs at least one Add() before it, since each mean is divided by nCount. withCli only
    // decides whether the time ratio is printed or replaced by "-"; the other command-line figures
    // are printed either way.
    QString Text(bool withCli) const
    {
        // Turns a sum of fractions into a mean in per cent: a sum of 0.05 over 4 cases is 0.0125,
        // printed as "1.250%". The sign is part of the result, so the places for %2 and %5 in the
        // text have none of their own.
        const auto percent = [this](double sum) {
            return QStringLiteral("%1%").arg(sum / nCount * 100, 0, 'f', 3);
        };
        // Each arg() fills the lowest-numbered place still left, so the calls must follow the
        // numbers and not the order of the sentence. The cpu time is place %10 and therefore comes
        // last, although it is printed before %8 and %9.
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

/// One reader's results over a group of cases, for the language comparison.
struct SSetSummary
{
    // nBetter and nWorse count the cases in which this set's error rate was below or above that of
    // the first set on the same picture; the other figures stand on their own.
    double dSum = 0, dMax = 0, dMs = 0, dCpuMs = 0;
    int nCount = 0, nOverOnePercent = 0, nBetter = 0, nWorse = 0;

    // cerFirst is the first set's error rate on the same picture. Equal rates count neither as
    // better nor as worse, so the first set, which is compared with itself, keeps both counts at
    // 0.
    void Add(double cer, double ms, double cpuMs, double cerFirst)
    {
        ++nCount;
        dSum += cer;
        dMax = std::max(dMax, cer);
        dMs += ms;
        dCpuMs += cpuMs;
        if (cer > 0.01)
            ++nOverOnePercent;
        if (cer < cerFirst)
            ++nBetter;
        else if (cer > cerFirst)
            ++nWorse;
    }
    // first is null for the first set's own line, which then ends after the plain figures. It must
    // otherwise cover the same cases as this summary, because the ratios are taken from totals:
    // 1200 ms against 800 ms gives 1.50, which equals the ratio of the means only when the counts
    // agree.
    QString Text(const SSetSummary* first, const QString& firstSet) const
    {
        QString line = QStringLiteral("%1 cases: mean CER %2% (max %3%, %4 above 1%); time %5 ms "
                                      "(cpu %6 ms) per case")
                           .arg(nCount)
                           .arg(dSum / nCount * 100, 0, 'f', 3)
                           .arg(dMax * 100, 0, 'f', 2)
                           .arg(nOverOnePercent)
                           .arg(dMs / nCount, 0, 'f', 0)
                           .arg(dCpuMs / nCount, 0, 'f', 0);
        if (first)
            line += QStringLiteral("; to %1: time %2, cpu %3, %4 cases better, %5 worse")
                        .arg(firstSet)
                        .arg(dMs / first->dMs, 0, 'f', 2)
                        .arg(dCpuMs / first->dCpuMs, 0, 'f', 2)
                        .arg(nBetter)
                        .arg(nWorse);
        return line;
    }
};

} // namespace

// Options are settled first, then cases are selected, engines loaded and pictures prepared; after
// that one of two loops runs, the language comparison or the engine against the command-line
// program. Returns 0 after a completed run, 1 when no case is left or a model cannot be loaded,
// and 2 for unusable options. The child process that draws subpixel pictures leaves early with its
// own code.
int main(int argc, char** argv)
{
    Bench::PrepareProcess(argv);
    QApplication app(argc, argv);
    // The hard-condition cases paint real widgets; plain text pictures do not depend on this.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Sets the style's own palette explicitly, so that widget colours in the pictures follow
    // Fusion and not the colour scheme of the desktop the benchmark runs on.
    QApplication::setPalette(QApplication::style()->standardPalette());

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption singleLook(
        QStringLiteral("single-look"),
        QStringLiteral("Keep the first reading, also when Tesseract is unsure of it."));
    const QCommandLineOption bands = Bench::BandsOption();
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
    const QCommandLineOption noRepair(
        QStringLiteral("no-repair"),
        QStringLiteral("Leave the engine's readings as Tesseract gives them (no token repair)."));
    const QCommandLineOption noCli(QStringLiteral("no-cli"),
                                   QStringLiteral("Skip the command-line program."));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Only cases whose name contains this."),
                                  QStringLiteral("text"));
    const QCommandLineOption showErrors(QStringLiteral("show-errors"),
                                        QStringLiteral("Print readings with errors."));
    const QCommandLineOption keep(
        QStringLiteral("keep"),
        QStringLiteral("Keep the TIFF files, and the prepared pictures as PNG, in this folder."),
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
    const QCommandLineOption compareLanguages(
        QStringLiteral("compare-languages"),
        QStringLiteral("Read the cases of this language set with it and with the sets that "
                       "follow (engine only)."),
        QStringLiteral("set"));
    // Not const like the other options, because setFlags() below changes it. The parser stores a
    // copy, so the flag has to be set before addOptions().
    QCommandLineOption renderSubpixel(QLatin1String(Bench::kRenderSubpixelOption),
                                      QStringLiteral("Draw the subpixel pictures into this folder "
                                                     "(run by the benchmark itself)."),
                                      QStringLiteral("dir"));
    renderSubpixel.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({singleLook, bands, noRepair, noInvert, scale, fixedScale, padding, variable,
                       noCli, only, showErrors, keep, text, font, size, dark, languageSet,
                       compareLanguages, renderSubpixel});
    parser.addPositionalArgument(QStringLiteral("set"),
                                 QStringLiteral("Further sets for --compare-languages."),
                                 QStringLiteral("[set...]"));
    parser.addOptions(Bench::PipelineOptions());
    parser.process(app);
    // Declared here, outside the call that may fill it, so that the object lives until main
    // returns and covers all the readings.
    std::unique_ptr<Bench::CTraceFolder> trace;
    if (!Bench::ApplyPipelineOptions(parser, &trace))
        return 2;
    // The child leaves here, before any model is loaded; it needs the QApplication and its style,
    // but no engine.
    if (parser.isSet(renderSubpixel))
        return Bench::RenderSubpixelPictures(parser.value(renderSubpixel));

    // Either "--compare-languages eng eng+deu+fra" or "--compare-languages eng,eng+deu+fra".
    QStringList compareSets;
    // The option itself takes a single value, so in the form with spaces the further sets arrive
    // as positional arguments. Only a comma separates sets; the plus sign stays inside one, so
    // "eng,eng+deu+fra" gives two sets. The first is the one the others are measured against.
    if (parser.isSet(compareLanguages))
        compareSets = parser.value(compareLanguages).split(u',', Qt::SkipEmptyParts) +
                      parser.positionalArguments();
    const bool comparing = !compareSets.isEmpty();
    // Catches two mistakes with one message: a comparison with fewer than two sets, and positional
    // arguments without the option, which would otherwise be ignored silently. An option value
    // that is empty or only commas, with nothing after it, leaves the list empty and counts as no
    // comparison.
    if (comparing ? compareSets.size() < 2 : !parser.positionalArguments().isEmpty()) {
        std::fputs("--compare-languages takes two or more language sets\n", stderr);
        return 2;
    }

    // The same settings go to each engine and to the separate Prepare() calls in the loops below.
    // They must stay the same in both places, or the scale column would describe another
    // preparation than the one the engine was given.
    Ocr::CImagePreparation::SOptions preparation;
    preparation.bInvertDark = !parser.isSet(noInvert);
    preparation.bLookAgain = !parser.isSet(singleLook);
    if (parser.isSet(scale))
        preparation.dScale = parser.value(scale).toDouble();
    // Decides what dScale means: with fitting on it is the upper limit of a magnification chosen
    // by letter height, with --fixed-scale it is the magnification itself.
    preparation.bFitTextHeight = !parser.isSet(fixedScale);
    if (parser.isSet(padding))
        preparation.nPadding = parser.value(padding).toInt();
    Ocr::CTesseractApi::Variables variables;
    // Only the first equals sign separates name and value, so "name=a=b" sets name to "a=b". The
    // option may be given several times, hence values() and not value().
    for (const QString& assignment : parser.values(variable))
        variables.insert(assignment.section(u'=', 0, 0).toUtf8(),
                         assignment.section(u'=', 1).toUtf8());

    QTextStream out(stdout);
    QList<Bench::SCase> cases = Bench::MakeCases() + Bench::MakeConditionCases();
    if (parser.isSet(text)) {
        Bench::SCase c;
        // A shell normally passes \n as two characters, a backslash and an n; they become a real
        // line break here, in the text that is drawn and also in the reference the reading is
        // compared with.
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
        // Replaces the whole built-in list. The filter below still applies, so --only together
        // with --text removes this case unless its text occurs in "custom".
        cases = {c};
    }
    // Three tests in turn, each of which can drop a case. Without --only the option's value is
    // empty and cannot contain "hard:", so the hard cases go as well. With "--only hard:code" the
    // first test lets them pass and the second keeps those with "hard:code" in their name.
    cases.removeIf([&](const Bench::SCase& c) {
        // Older selections ("--only rus") keep their cases: the hard ones need "hard:".
        if (c.strName.startsWith(QLatin1String(Bench::kConditionPrefix)) &&
            !parser.value(only).contains(QLatin1String(Bench::kConditionPrefix)))
            return true;
        if (parser.isSet(only) && !c.strName.contains(parser.value(only)))
            return true;
        // A comparison keeps the cases whose language string equals the first set exactly. A
        // --text case is exempt: it is read with the compared sets, whatever --lang says.
        return comparing && !parser.isSet(text) && c.strLanguages != compareSets.first();
    });
    if (cases.isEmpty())
        return 1;

    // Every model is loaded before the first picture, so that no reading pays for it. English
    // comes first for the memory figure of the program's default set.
    QStringList sets = {QStringLiteral("eng")};
    for (const Bench::SCase& c : cases) {
        // A comparison needs an engine for each compared set, a normal run one for each case's own
        // set. English is in the list from the start and is loaded even when no selected case uses
        // it.
        for (const QString& languages : comparing ? compareSets : QStringList{c.strLanguages}) {
            if (!sets.contains(languages))
                sets.append(languages);
        }
    }
    const QString rssBefore = ResidentMemory();
    QString rssLast = rssBefore;
    // Keyed by the set exactly as written, so "eng+deu" and "deu+eng" would be two engines. The
    // loops below look engines up with operator[], which would insert a null pointer for an
    // unknown key; the list of sets above therefore has to cover each set they ask for.
    std::map<QString, std::unique_ptr<Ocr::CTesseractEngine>> engines;
    for (const QString& languages : sets) {
        auto engine = std::make_unique<Ocr::CTesseractEngine>(languages);
        engine->SetPreparation(preparation);
        engine->SetVariables(variables);
        {
            // Creating a document shows whether the engine works with this set, and a failure ends
            // the whole run. The inner block ends the probe's lifetime before the memory is
            // measured.
            Ocr::Ref<Ocr::IDocument> probe;
            if (Ocr::Failed(engine->CreateDocument(probe.Out()))) {
                out << "cannot load " << languages << "\n";
                return 1;
            }
        }
        const QString rssAfter = ResidentMemory();
        if (languages == QStringLiteral("eng"))
            out << "Resident memory: " << rssBefore << " before the engine, " << rssAfter
                << " with the English model loaded (+" << KiB(rssAfter) - KiB(rssBefore)
                << " kB)\n";
        else
            out << "Resident memory: " << rssAfter << " with " << languages << " loaded as well (+"
                << KiB(rssAfter) - KiB(rssLast) << " kB)\n";
        // Each later set is reported as growth over the set loaded before it, while English is
        // measured from the state before any engine.
        rssLast = rssAfter;
        if (parser.isSet(bands))
            engine->WarmUp();
        // The local pointer is empty after the move, so preparation, variables and warm-up have to
        // be done before this line.
        engines[languages] = std::move(engine);
    }
    out << "Preparation: invert " << (preparation.bInvertDark ? "on" : "off") << ", scale "
        << (preparation.bFitTextHeight ? "by letter height, up to " : "") << preparation.dScale
        << ", padding " << preparation.nPadding << "\n";
    // A font without the letters of a case leaves them to another font: say so, as the case's
    // figures would then not belong to its font.
    QStringList shortfalls;
    for (const Bench::SCase& c : cases) {
        const QString shortfall = Bench::FontShortfall(c.strText, c.style.strFamily);
        const QString line =
            QStringLiteral("%1 (%2): %3").arg(c.style.strFamily, c.strLanguages, shortfall);
        // Cases with the same font, languages and shortfall produce the same line, so comparing
        // whole lines gives one warning for them and not one per case.
        if (!shortfall.isEmpty() && !shortfalls.contains(line))
            shortfalls.append(line);
    }
    for (const QString& line : shortfalls)
        out << "Font warning: " << line << "\n";
    // Has to come after the selection, which decides what is drawn, and before the loops below,
    // which ask for the pictures.
    for (const QString& line : Bench::PrepareConditionPictures(cases))
        out << line << "\n";
    out << "\n";

    // Stays in scope until main returns and then removes its folder with the TIFF files in it.
    // With --keep the files go to the given folder instead and remain there.
    QTemporaryDir temporary;
    const QString folder = parser.isSet(keep) ? parser.value(keep) : temporary.path();
    QDir().mkpath(folder);
    const bool runCli = !parser.isSet(noCli);
    // RepairRules() hands out a reference to a shared setting, so this one assignment applies to
    // all engines. It must be made before the first reading.
    if (parser.isSet(noRepair))
        Bench::RepairRules() = ETokenRule::None;

    // Groups are summed up in the order they first appear.
    QStringList groupOrder;
    // The summaries are held in a std::map, which would list the groups alphabetically; this list
    // keeps the order of the cases for printing.
    for (const Bench::SCase& c : cases) {
        if (!groupOrder.contains(c.strGroup))
            groupOrder.append(c.strGroup);
    }

    if (comparing) {
        QString header = QStringLiteral("%1 %2")
                             .arg(QStringLiteral("case"), -48)
                             .arg(QStringLiteral("scale"), 5);
        // The width leaves room for the set's name, " CER" and one blank: "eng" needs 8 and gets
        // the minimum of 12, "eng+deu+fra" gets 16. The rows below use the same formula, and the
        // two must change together or the columns no longer line up.
        for (const QString& languages : compareSets)
            header += QStringLiteral(" %1 %2 %3")
                          .arg(languages + QStringLiteral(" CER"),
                               std::max(12, int(languages.size()) + 5))
                          .arg(QStringLiteral("ms"), 6)
                          .arg(QStringLiteral("cpu ms"), 7);
        out << header << "\n";
        // Each vector runs parallel to compareSets: index 0 is the first set, in the groups as in
        // the total.
        std::map<QString, std::vector<SSetSummary>> groups;
        std::vector<SSetSummary> all(size_t(compareSets.size()));
        int count = 0;
        for (const Bench::SCase& c : cases) {
            const QString path = QStringLiteral("%1/case%2.tif").arg(folder).arg(count);
            // Leaves an empty file at the path before SaveBitmapAsTiff gets it. The temporary
            // QFile is closed at the end of the statement, so no handle stays open while the
            // picture is written.
            QFile(path).open(QIODevice::WriteOnly);
            const QImage picture = Bench::Picture(c);
            SaveBitmapAsTiff(picture, path);
            // This preparation is run only for the resolution it reports; its picture is thrown
            // away, and its time is not part of any reading.
            int dpi = 0;
            Ocr::CImagePreparation(preparation)
                .Prepare(picture, 96 * picture.devicePixelRatio(), &dpi);
            // Divides the resulting resolution by that of the picture. At a device pixel ratio of
            // 1, 192 dpi means a scale of 2.00; at a ratio of 2 the picture counts as 192 dpi, so
            // 288 dpi means 1.50.
            const double chosenScale = dpi / (96 * picture.devicePixelRatio());
            // Whatever a first reading sets up is paid for before the first timed one.
            if (count == 0) {
                for (const QString& languages : compareSets)
                    ReadWithEngine(*engines[languages], path);
            }
            // Every other picture is read in the opposite order, so that neither set always
            // finds the file and the caches just warmed by the other.
            std::vector<SReading> readings(size_t(compareSets.size()));
            for (qsizetype i = 0; i < compareSets.size(); ++i) {
                // On odd-numbered pictures the sets are read from last to first: with three sets k
                // runs 2, 1, 0. The result is stored under k and not under i, so each reading
                // stays with its set whatever the order.
                const qsizetype k = count % 2 ? compareSets.size() - 1 - i : i;
                readings[size_t(k)] = ReadWithEngine(*engines[compareSets.at(k)], path);
            }
            ++count;
            std::vector<SSetSummary>& group = groups[c.strGroup];
            // Gives a group its zeroed summaries at its first case and changes nothing at later
            // ones. Text() relies on there being one entry per set.
            group.resize(size_t(compareSets.size()));
            QString line = QStringLiteral("%1 %2").arg(c.strName, -48).arg(chosenScale, 5, 'f', 2);
            // Worked out after all sets have read the picture, because on every other picture the
            // first set is read last.
            const double cerFirst = Test::CharacterErrorRate(c.strText, readings[0].strText);
            for (qsizetype k = 0; k < compareSets.size(); ++k) {
                const SReading& reading = readings[size_t(k)];
                const double cer = Test::CharacterErrorRate(c.strText, reading.strText);
                all[size_t(k)].Add(cer, reading.dMs, reading.dCpuMs, cerFirst);
                group[size_t(k)].Add(cer, reading.dMs, reading.dCpuMs, cerFirst);
                line += QStringLiteral(" %1 %2 %3")
                            .arg(QStringLiteral("%1%").arg(cer * 100, 0, 'f', 2),
                                 std::max(12, int(compareSets.at(k).size()) + 5))
                            .arg(reading.dMs, 6, 'f', 0)
                            .arg(reading.dCpuMs, 7, 'f', 0);
            }
            out << line << "\n";
            if (parser.isSet(showErrors)) {
                for (qsizetype k = 0; k < compareSets.size(); ++k) {
                    if (Test::CharacterErrorRate(c.strText, readings[size_t(k)].strText) > 0)
                        out << "    " << compareSets.at(k) << ": "
                            << Test::NormalizedText(readings[size_t(k)].strText) << "\n";
                }
            }
            // Shows each row as soon as its picture is done, and keeps the finished rows if a long
            // run is stopped.
            out.flush();
        }
        out << "\n";
        // Passes the first set's summary as the base for the others and null for the first set
        // itself, which has nothing to be compared with.
        const auto summarise = [&](const QString& name, const std::vector<SSetSummary>& sums) {
            out << name << ":\n";
            for (qsizetype k = 0; k < compareSets.size(); ++k)
                out << "  " << compareSets.at(k) << ": "
                    << sums[size_t(k)].Text(k ? &sums[0] : nullptr, compareSets.first()) << "\n";
        };
        for (const QString& group : groupOrder)
            summarise(group, groups[group]);
        summarise(QStringLiteral("all"), all);
        return 0;
    }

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
    // Collects over all cases, not by group, how the engine's word confidences relate to the words
    // it got wrong.
    Bench::CDoubtTally doubts;
    int differing = 0;
    int count = 0;
    for (const Bench::SCase& c : cases) {
        const QString path = QStringLiteral("%1/case%2.tif").arg(folder).arg(count);
        QFile(path).open(QIODevice::WriteOnly);
        const QImage picture = Bench::Picture(c);
        SaveBitmapAsTiff(picture, path);
        // The magnification the engine will choose, shown from its resolution.
        int dpi = 0;
        // Unlike in the comparison, the prepared picture is kept here, since --keep saves it
        // beside the TIFF file under the same number.
        const QImage prepared = Ocr::CImagePreparation(preparation)
                                    .Prepare(picture, 96 * picture.devicePixelRatio(), &dpi);
        const double chosenScale = dpi / (96 * picture.devicePixelRatio());
        if (parser.isSet(keep))
            prepared.save(QStringLiteral("%1/case%2-prepared.png").arg(folder).arg(count));

        const SReading engine = ReadWithEngine(*engines[c.strLanguages], path);
        const double cerEngine = Test::CharacterErrorRate(c.strText, engine.strText);
        // The confidences come from a second, untimed reading of the same file.
        QString again;
        // The words belong to this second reading, so their texts are taken from again and not
        // from engine.strText, and they are checked against the case's text afresh.
        const QList<Ocr::SWord> words = Bench::ReadWords(*engines[c.strLanguages], path, &again);
        const QStringList wordTexts = Bench::WordTexts(again, words);
        const QList<bool> wrongWords =
            Bench::WrongWordsInOrder(Bench::SplitWords(c.strText), wordTexts);
        doubts.Add(words, wrongWords);
        // The error rate comes from the first reading and the doubt figures from the second. This
        // counts the cases where the two texts differ, in which those figures do not describe the
        // same result.
        differing += again == engine.strText ? 0 : 1;
        SReading cli;
        // Stays 0 with --no-cli, so the table then shows 0.00% for a program that was not run.
        double cerCli = 0;
        if (runCli) {
            cli = ReadWithCli(path, c.strLanguages);
            cerCli = Test::CharacterErrorRate(c.strText, cli.strText);
        }
        // Raised only after the file names have been built, so that the TIFF file and the prepared
        // picture of a case share a number.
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
        // Printed for each case under --show-errors, also for one read without error, since
        // doubtful words that are in fact right matter as much here as wrong ones.
        if (parser.isSet(showErrors))
            out << Bench::WordConfidences(words, wordTexts, wrongWords);
        if (parser.isSet(showErrors) && runCli && cerCli > 0)
            out << "    cli:    " << Test::NormalizedText(cli.strText) << "\n";
        out.flush();
    }
    if (count == 0)
        return 1;
    out << "\n";
    for (const QString& group : groupOrder)
        out << group << ": " << groups[group].Text(runCli) << "\n";
    out << "all: " << all.Text(runCli) << "\n\n" << doubts.Text();
    // Printed only when there is something to report, as a qualification of the doubt figures
    // directly above it.
    if (differing)
        out << "  (" << differing << " second readings differ from the first)\n";
    return 0;
}
