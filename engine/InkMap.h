#pragma once

#include <QImage>

namespace Ocr {

/// The picture without transparency, see-through parts on white: a screenshot's
/// transparent parts show a light ground, and would read as black.
QImage OpaqueOnWhite(const QImage& image);

/// Screen text in any colour on any flat ground, as dark ink on white: a selection often
/// mixes polarities (a highlighted row among plain ones, a dark bar above a light page, a
/// dark pane beside a light one) that no single decision for the whole picture can serve.
/// Each pixel's ground is the nearest stretch of flat colour; its ink is how far its
/// colour lies from that ground, stretched to full contrast per ground colour.
class CInkMap
{
public:
    /// stroke: the side in pixels of a flat square that no letter's stroke fills, so it
    /// shows ground. minRun: the shortest straight line, in pixels, taken as a rule rather
    /// than a letter's stroke. removeFrames: also turn frames, check boxes and the like into
    /// ground (CFrameRemoval).
    explicit CInkMap(int stroke = 5, int minRun = 32, bool removeFrames = true)
        : m_nStroke(stroke), m_nMinRun(minRun), m_bRemoveFrames(removeFrames)
    {
    }

    /// An 8-bit grey picture with white ground, or a null picture when too little of the
    /// picture is flat for a ground to be trusted (a photo, a gradient, noise).
    QImage Build(const QImage& image) const;

private:
    int m_nStroke;
    int m_nMinRun;
    bool m_bRemoveFrames;
};

} // namespace Ocr
