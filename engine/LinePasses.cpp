#include "engine/LinePasses.h"

#include "engine/Bullets.h"
#include "engine/Pipeline.h"
#include "engine/Specks.h"
#include "engine/TableRows.h"
#include "engine/Underscores.h"
#include "engine/UnitGaps.h"

namespace Ocr {

namespace {

/// What a pass over a reading's lines is given besides them.
struct SPassInput
{
    /// The picture the lines were read from, dark on light.
    const QImage& grey;
    /// Whether the dictionary of the languages read knows a word.
    const std::function<bool(const QString&)>& known;
};

/// A pass over the lines and words of a reading: it is given the lines and the picture they
/// were read from, and says whether it changed them.
struct SLinePass
{
    EStep step;
    bool (*run)(QList<SReadLine>& lines, const SPassInput& input);
};

/// The passes, in the order they run.
constexpr SLinePass kLinePasses[] = {
    // Tesseract often reads an underscore between two words as a blank ...
    {EStep::Underscores, [](QList<SReadLine>& lines,
                            const SPassInput& in) { return JoinUnderscoredWords(lines, in.grey); }},
    // ... and loses the blank between a number and its unit in small text.
    {EStep::Units, [](QList<SReadLine>& lines,
                      const SPassInput& in) { return SplitNumbersFromUnits(lines, in.grey); }},
    {EStep::Specks, [](QList<SReadLine>& lines,
                       const SPassInput& in) { return DropPictureSpecks(lines, in.known); }},
    {EStep::UmlautDots,
     [](QList<SReadLine>& lines, const SPassInput&) { return DropUmlautDots(lines); }},
    {EStep::Bullets,
     [](QList<SReadLine>& lines, const SPassInput& in) { return RestoreBullets(lines, in.grey); }},
    // Tables are found on the whole page, so that a band's edge between a table's columns
    // does not matter; text without tables stays as Tesseract wrote it.
    {EStep::Tables,
     [](QList<SReadLine>& lines, const SPassInput&) { return ArrangeTableRows(&lines); }},
};

} // namespace

bool RunLinePasses(QList<SReadLine>& lines, const QImage& grey,
                   const std::function<bool(const QString&)>& known)
{
    const SPassInput input{grey, known};
    bool changed = false;
    for (const SLinePass& pass : kLinePasses) {
        if (!CPipeline::IsOn(pass.step))
            continue;
        if (pass.run(lines, input)) {
            changed = true;
            TraceLines(pass.step, lines);
        }
    }
    return changed;
}

} // namespace Ocr
