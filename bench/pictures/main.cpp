// Reads each region of a manifest as a region selection reads it (the screen's pixels cut,
// written as a 96 dpi TIFF, read with the other instances warm) and beside it with the two
// pipelines a user could build by hand: tesseract on the crop as it is ("plain"), and on the
// crop magnified twice read as one block ("informed"). Prints the CER of each per case.
#include "common/Pipeline.h"
#include "common/Reading.h"
#include "engine/Ref.h"
#include "engine/TesseractEngine.h"
#include "recognition/Adapter.h"
#include "support/TextFixture.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// One case to read. A null strTruth marks a picture given by itself on the command line: it has no
// text to compare with, so it is read whole and its text is printed. Code that fills or tests rows
// must keep null apart from an empty text.
struct SRow
{
    QString strId, strPng, strLanguages, strTruth;
    // In screen pixels, with the picture's corner at 0,0; not used for a picture without a truth.
    QRect region;
};

// Turns the manifest's tab-separated lines into rows. Relative paths in it are resolved against
// the manifest's own folder, not the working folder. A manifest that can't be opened gives an
// empty list, the same as one without cases.
QList<SRow> ReadManifest(const QString& path)
{
    QList<SRow> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QDir dir = QFileInfo(path).dir();
    bool header = true;
    while (!file.atEnd()) {
        // Trimming takes off the line end, which would otherwise stay in the last cell and spoil
        // the truth's file name.
        const QStringList cells = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        if (header) {
            header = false;
            continue;
        }
        // Cell 10, the truth's path, is the highest one read below, so a row needs eleven cells. A
        // blank line splits into one empty cell and is dropped here too.
        if (cells.size() < 11)
            continue;
        QFile truth(dir.filePath(cells.at(10)));
        truth.open(QIODevice::ReadOnly);
        // Cells 3 to 5 (theme, font and px) are not needed for reading; cells 6 to 9 give the
        // rectangle, where text that is no number becomes 0.
        rows.append({cells.at(0), dir.filePath(cells.at(1)), cells.at(2),
                     QString::fromUtf8(truth.readAll()),
                     QRect(cells.at(6).toInt(), cells.at(7).toInt(), cells.at(8).toInt(),
                           cells.at(9).toInt())});
    }
    return rows;
}

/// The region as the screen shows it: the picture at 0,0 on a dark cyan screen.
QImage ScreenCrop(const SRow& row)
{
    // Without a truth there is no region to cut: the picture keeps its own size and only its pixel
    // format changes.
    if (row.strTruth.isNull())
        return QImage(row.strPng).convertToFormat(QImage::Format_RGB32);
    // The region may reach past the picture, and the fill colour then shows there. With a picture
    // 800 wide and a region at x 790 of width 30, the crop holds 10 columns of picture and 20 of
    // background.
    QImage screen(1920, 1080, QImage::Format_RGB32);
    screen.fill(QColor(0x00, 0x80, 0x80));
    QPainter painter(&screen);
    painter.drawImage(0, 0, QImage(row.strPng));
    painter.end();
    return screen.copy(row.region);
}

// Joins the pieces with single spaces and hands them to sh, so a piece may hold several words, a
// pipe or a redirection. Returns what the command wrote to its standard output. A command that
// can't run gives an empty text, which is then rated like any other reading.
QString RunCli(const QStringList& command)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Holds Tesseract's OpenMP code to one thread. The variable goes into a copy of the
    // environment, so this process and its own engine don't see it.
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), command.join(u' ')});
    // Waits two minutes at most; after that the output received so far counts as the reading.
    process.waitForFinished(120'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Gathers all rows first, then reads them one by one and prints a table row for each. The exit
// code is 2 for bad options, no arguments or an unreadable picture, and 0 otherwise: high error
// rates don't change it.
int main(int argc, char** argv)
{
    Bench::PrepareProcess(argv);
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Cases whose id holds TEXT."),
                                  QStringLiteral("TEXT"));
    const QCommandLineOption noCli(QStringLiteral("no-cli"), QStringLiteral("Engine only."));
    const QCommandLineOption showErrors(QStringLiteral("show-errors"),
                                        QStringLiteral("Print the readings of cases with errors."));
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("Keep crops and texts in DIR."),
                                  QStringLiteral("DIR"));
    parser.addOptions({only, noCli, showErrors, keep});
    parser.addOptions(Bench::PipelineOptions());
    parser.addPositionalArgument(
        QStringLiteral("manifest"),
        QStringLiteral("manifest.tsv (id png lang theme font px x y w h gt), or pictures read "
                       "whole, whose text is printed"));
    parser.addHelpOption();
    parser.process(app);
    std::unique_ptr<Bench::CTraceFolder> trace;
    // The trace may stay empty, which is why the loop tests it before each use.
    if (!Bench::ApplyPipelineOptions(parser, &trace))
        return 2;
    // showHelp ends the process, so there is at least one argument from here on.
    if (parser.positionalArguments().isEmpty())
        parser.showHelp(2);
    // A manifest, or pictures read whole (a screenshot to trace): their text is printed.
    QList<SRow> rows;
    for (const QString& argument : parser.positionalArguments()) {
        if (argument.endsWith(QStringLiteral(".tsv"))) {
            rows += ReadManifest(argument);
            continue;
        }
        // Loaded here to test that it can be read and to get its size; ScreenCrop loads it again
        // from the path. One unreadable picture ends the run before any case is read.
        const QImage picture(argument);
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(argument));
            return 2;
        }
        rows.append({QFileInfo(argument).completeBaseName(),
                     argument,
                     QStringLiteral("eng"),
                     {},
                     picture.rect()});
    }
    // The folder is deleted with this object at the end of main, so crops and texts outlive the
    // run only with --keep.
    QTemporaryDir temporary;
    const QString work = parser.isSet(keep) ? parser.value(keep) : temporary.path();
    QDir().mkpath(work);

    QTextStream out(stdout);
    // One engine for each language string, kept to the end, so that later cases in the same
    // language find it already warm.
    std::map<QString, std::unique_ptr<Ocr::CTesseractEngine>> engines;
    // Totals for ours, plain, informed and the better of the last two, in this order. They are
    // fractions and become percentages only when printed.
    double sums[4] = {};
    int count = 0, worse = 0;
    out << "| case | quillion | plain | informed | better | delta |\n|---|---|---|---|---|---|\n";
    for (const SRow& row : rows) {
        if (parser.isSet(only) && !row.strId.contains(parser.value(only)))
            continue;
        auto& engine = engines[row.strLanguages];
        if (!engine) {
            engine = std::make_unique<Ocr::CTesseractEngine>(row.strLanguages);
            Ocr::Ref<Ocr::IDocument> probe;
            engine->CreateDocument(probe.Out());
            engine->WarmUp();
        }
        const QImage crop = ScreenCrop(row);
        // The files are named by the id alone: a second row with the same id overwrites the first
        // one's files.
        const QString tiff = work + u'/' + row.strId + QStringLiteral(".tif");
        const QString png = work + u'/' + row.strId + QStringLiteral(".png");
        crop.save(png);
        SaveBitmapAsTiff(crop, tiff);
        if (trace)
            trace->Begin(row.strId);
        const Bench::SReading ours = Bench::ReadWithEngine(*engine, tiff);
        QString plain, informed;
        if (!parser.isSet(noCli)) {
            plain = RunCli({QStringLiteral("tesseract"), png, QStringLiteral("stdout -l"),
                            row.strLanguages, QStringLiteral("2>/dev/null")});
            // Doubling each side gives four times the pixels. The enlarged picture goes through
            // the pipe, so it leaves no file in the work folder; page mode 6 makes Tesseract take
            // it as one uniform block of text.
            informed =
                RunCli({QStringLiteral("convert"), png, QStringLiteral("-resize 200% png:- |"),
                        QStringLiteral("tesseract stdin stdout --psm 6 -l"), row.strLanguages,
                        QStringLiteral("2>/dev/null")});
        }
        const double cer[3] = {Test::CharacterErrorRate(row.strTruth, ours.strText),
                               Test::CharacterErrorRate(row.strTruth, plain),
                               Test::CharacterErrorRate(row.strTruth, informed)};
        // The better pipeline is picked for each case, so its mean can lie below both others. With
        // plain at 0.02 and 0.10 and informed at 0.08 and 0.04, both means are 0.06 but the better
        // one's is 0.03.
        const double better = std::min(cer[1], cer[2]);
        // In percentage points, positive where the engine does worse. Ours at 0.035 against 0.02
        // gives 1.5, which is over 1 and gets the mark and the count.
        const double delta = 100 * (cer[0] - better);
        sums[0] += cer[0];
        sums[1] += cer[1];
        sums[2] += cer[2];
        sums[3] += better;
        ++count;
        if (!parser.isSet(noCli) && delta > 1.0)
            ++worse;
        // Takes a value already in percent. Without the command line tools there is no reading to
        // rate, so a dash is printed.
        const auto figure = [&parser, &noCli](double value) {
            return parser.isSet(noCli) ? QStringLiteral("-") : QString::number(value, 'f', 2);
        };
        out << "| " << row.strId << " | " << QString::number(100 * cer[0], 'f', 2) << " | "
            << figure(100 * cer[1]) << " | " << figure(100 * cer[2]) << " | "
            << figure(100 * better) << " | " << figure(delta)
            << (!parser.isSet(noCli) && delta > 1.0 ? " !" : "") << " | " << int(ours.dMs)
            << " ms |\n";
        // Shows each row as soon as its case is done, since a long manifest takes a while.
        out.flush();
        // A picture without a truth prints its text with the line breaks kept. The error listing
        // folds each text to one line, so a difference in line breaks or runs of spaces doesn't
        // show there.
        if (row.strTruth.isNull())
            out << ours.strText << "\n";
        else if (parser.isSet(showErrors) && cer[0] > 0)
            out << "    ours: " << ours.strText.simplified()
                << "\n    want: " << row.strTruth.simplified() << "\n";
        QFile text(work + u'/' + row.strId + QStringLiteral(".ours.txt"));
        if (text.open(QIODevice::WriteOnly))
            text.write(ours.strText.toUtf8());
        QFile plainText(work + u'/' + row.strId + QStringLiteral(".plain.txt"));
        if (plainText.open(QIODevice::WriteOnly))
            plainText.write(plain.toUtf8());
        QFile informedText(work + u'/' + row.strId + QStringLiteral(".informed.txt"));
        if (informedText.open(QIODevice::WriteOnly))
            informedText.write(informed.toUtf8());
    }
    // With --only matching nothing the count is 0, and the division must not happen. Each case
    // weighs the same, however long its text.
    if (count > 0)
        out << "| mean | " << QString::number(100 * sums[0] / count, 'f', 2) << " | "
            << QString::number(100 * sums[1] / count, 'f', 2) << " | "
            << QString::number(100 * sums[2] / count, 'f', 2) << " | "
            << QString::number(100 * sums[3] / count, 'f', 2) << " | " << worse
            << " over 1 point |\n";
    return 0;
}
