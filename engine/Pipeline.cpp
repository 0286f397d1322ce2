/*
 * Keeps process-wide switches for the reading steps and passes their results to an optional trace.
 * A step's EStep value is both its bit in s_off and its index in StepNames(), so the names must
 * stay in the enum's order.
 */
#include "engine/Pipeline.h"

namespace Ocr {

// A set bit means off, so zero leaves every step on.
std::atomic<unsigned> CPipeline::s_off{0};
std::atomic<IPipelineTrace*> CPipeline::s_trace{nullptr};

const std::array<QStringView, kSteps>& StepNames()
{
    static const std::array<QStringView, kSteps> names = {
        u"local-ground", u"frames",       u"invert-dark", u"letter-height", u"panes",
        u"bands",        u"tall-lines",   u"underscores", u"units",         u"specks",
        u"umlaut-dots",  u"bullets",      u"tables",      u"look-again",    u"lost-words",
        u"weigh-plain",  u"token-repair",
    };
    return names;
}

bool StepByName(QStringView name, EStep* step)
{
    const auto& names = StepNames();
    for (int i = 0; i < kSteps; ++i) {
        if (names[size_t(i)] == name) {
            *step = EStep(i);
            return true;
        }
    }
    // *step keeps its old value for an unknown name.
    return false;
}

bool CPipeline::IsOn(EStep step)
{
    return (s_off.load(std::memory_order_relaxed) & (1u << unsigned(step))) == 0;
}

void CPipeline::SetOn(EStep step, bool on)
{
    const unsigned bit = 1u << unsigned(step);
    // Atomic updates of one bit: threads switching different steps do not undo each other.
    if (on)
        s_off.fetch_and(~bit);
    else
        s_off.fetch_or(bit);
}

void CPipeline::Reset()
{
    s_off.store(0);
    s_trace.store(nullptr);
}

void CPipeline::SetTrace(IPipelineTrace* trace)
{
    // Only the pointer is kept; the caller still owns the trace.
    s_trace.store(trace);
}

IPipelineTrace* CPipeline::Trace()
{
    return s_trace.load(std::memory_order_relaxed);
}

void TracePicture(EStep step, const QImage& picture)
{
    // Loaded once, so the check and the call use the same pointer even if SetTrace runs between.
    if (IPipelineTrace* trace = CPipeline::Trace())
        trace->Picture(StepNames()[size_t(step)], picture);
}

void TraceLines(EStep step, const QList<SReadLine>& lines)
{
    if (IPipelineTrace* trace = CPipeline::Trace())
        trace->Lines(StepNames()[size_t(step)], lines);
}

void TraceText(EStep step, const QString& text)
{
    if (IPipelineTrace* trace = CPipeline::Trace())
        trace->Text(StepNames()[size_t(step)], text);
}

} // namespace Ocr
