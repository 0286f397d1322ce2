#pragma once

#include "engine/ReadLines.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <atomic>

namespace Ocr {

/// Every step a picture goes through on its way to text, in the order it takes them.
///
/// Preparing the picture (CImagePreparation, CPage):
///   LocalGround   each pixel's ink against its own ground, for coloured and JPEG grounds
///   Frames        frames, check boxes, grid lines and icons turned into ground
///   InvertDark    a dark ground inverted: Tesseract reads dark on light
///   LetterHeight  small letters magnified to a height Tesseract reads well, large ones not
///   Panes         panes side by side on grounds of their own read one after the other
/// Layout and the reading itself (CTesseractApi):
///   Bands         a page cut into bands of its lines, read on all cores
///   TallLines     a "line" taller than several others read again as a block (a gutter)
/// Passes over the lines and words read (CTesseractApi::Recognize, kLinePasses):
///   Underscores   an underscore read as a blank between two words put back
///   Units         the blank between a number and its unit put back
///   Specks        the marks a photograph's specks give left out
///   UmlautDots    a capital umlaut's dots read as a mark on the line above left out
///   Bullets       a list's round or square bullet read as a letter or a mark put back
///   Tables        the cells of tables and menus arranged row by row, parted by tabs
/// Reading again (CPageImage):
///   LookAgain     a doubtful reading read again as one block, from the plain grey picture
///                 and from the extreme colours, and the surer one kept
///   LostWords     words a reading lost where it left letters out, put back from its
///                 reading as one block; large words and lines a doubtful one lost or read
///                 far from sure, from Tesseract's own reading of the picture as it stands
///   WeighPlain    a reading still doubtful weighed against Tesseract's own readings of the
///                 picture as it stands (as a page, and magnified twice as one block)
/// The text (recognition/):
///   TokenRepair   read addresses, numbers and codes mended (RepairTokens)
///   LineBreaks    the shape the user chose: lines as on the screen, paragraphs, one line
///                 (a setting, not a pass that can be switched off)
enum class EStep
{
    LocalGround,
    Frames,
    InvertDark,
    LetterHeight,
    Panes,
    Bands,
    TallLines,
    Underscores,
    Units,
    Specks,
    UmlautDots,
    Bullets,
    Tables,
    LookAgain,
    LostWords,
    WeighPlain,
    TokenRepair,
};

inline constexpr int kSteps = int(EStep::TokenRepair) + 1;

/// The steps' names, in their order, as the benchmarks' --off and the trace name them.
const std::array<QStringView, kSteps>& StepNames();
/// The step of that name; false when there is none.
bool StepByName(QStringView name, EStep* step);

/// What a developer sees of a reading: what each step was given and what it gave.
class IPipelineTrace
{
public:
    virtual ~IPipelineTrace() = default;
    virtual void Picture(QStringView step, const QImage& picture) = 0;
    virtual void Lines(QStringView step, const QList<SReadLine>& lines) = 0;
    virtual void Text(QStringView step, const QString& text) = 0;
};

/// The benchmarks' and tests' hold on the pipeline: steps switched off, and a trace. The
/// program itself never sets either; every step is on and nothing is traced. Set before
/// a reading starts.
class CPipeline
{
public:
    static bool IsOn(EStep step);
    static void SetOn(EStep step, bool on);
    /// Every step on again and no trace.
    static void Reset();
    /// Null: nothing is traced. The trace must outlive the readings it sees; it is called
    /// from the reading's own thread only.
    static void SetTrace(IPipelineTrace* trace);
    static IPipelineTrace* Trace();

private:
    static std::atomic<unsigned> s_off;
    static std::atomic<IPipelineTrace*> s_trace;
};

/// Tells the trace, if there is one, what a step gave.
void TracePicture(EStep step, const QImage& picture);
void TraceLines(EStep step, const QList<SReadLine>& lines);
void TraceText(EStep step, const QString& text);

} // namespace Ocr
