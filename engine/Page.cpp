#include "engine/Page.h"

#include "engine/ColourLayer.h"
#include "engine/InkMap.h"
#include "engine/Panes.h"
#include "engine/Pipeline.h"
#include "engine/PixelBudgets.h"

#include <cmath>

namespace Ocr {

namespace {

constexpr double kInchesPerMeter = 0.0254;

double SourceDpi(const QImage& source)
{
    return source.dotsPerMeterX() * kInchesPerMeter;
}

} // namespace

QImage CPage::Prepared(int* dpi)
{
    std::lock_guard lock(m_mutex);
    if (m_prepared.isNull() && !m_source.isNull()) {
        m_dSourceRatio = SourceDpi(m_source) > 0 ? SourceDpi(m_source) / kScreenDpi : 1.0;
        m_prepared = CImagePreparation(m_options).Prepare(m_source, SourceDpi(m_source), &m_nDpi);
        // Panes on grounds of their own are told apart by their colours, which only the
        // source has: the ink map makes every ground white.
        TracePicture(EStep::LetterHeight, m_prepared);
        if (!m_prepared.isNull() && m_options.bLocalGround && CPipeline::IsOn(EStep::Panes) &&
            qint64(m_prepared.width()) * m_prepared.height() <= kMaxPanePixels) {
            m_paneStarts = FindPaneStarts(m_source);
            m_nSourceWidth = m_source.width();
        }
        if (!m_prepared.isNull() &&
            qint64(m_source.width()) * m_source.height() > kMaxLookAgainPixels)
            m_source = QImage();
    }
    if (dpi)
        *dpi = m_nDpi;
    return m_prepared;
}

QList<int> CPage::PaneStarts(int width)
{
    std::lock_guard lock(m_mutex);
    QList<int> starts;
    if (m_nSourceWidth <= 0)
        return starts;
    const int padding = std::max(0, m_options.nPadding);
    const double scale = double(width - 2 * padding) / m_nSourceWidth;
    for (const int x : m_paneStarts)
        starts.append(padding + int(std::lround(x * scale)));
    return starts;
}

double CPage::SourceRatio()
{
    std::lock_guard lock(m_mutex);
    return m_dSourceRatio;
}

QRect CPage::SourceBox(const QRect& box, QSize prepared) const
{
    if (box.isEmpty() || m_sourceSize.isEmpty())
        return {};
    // Each preparation scales the page evenly and adds its margin on every side; its own
    // scale comes from the picture's size, as the plain and the extreme ones may differ.
    const int padding = std::max(0, m_options.nPadding);
    const double scaleX = double(prepared.width() - 2 * padding) / m_sourceSize.width();
    const double scaleY = double(prepared.height() - 2 * padding) / m_sourceSize.height();
    if (scaleX <= 0 || scaleY <= 0)
        return {};
    const int left = int(std::floor((box.left() - padding) / scaleX));
    const int top = int(std::floor((box.top() - padding) / scaleY));
    const int right = int(std::ceil((box.right() + 1 - padding) / scaleX));
    const int bottom = int(std::ceil((box.bottom() + 1 - padding) / scaleY));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & QRect(QPoint(), m_sourceSize);
}

QImage CPage::PreparedPlain(int* dpi)
{
    std::lock_guard lock(m_mutex);
    if (m_source.isNull() || !m_options.bLocalGround)
        return {};
    CImagePreparation::SOptions plain = m_options;
    plain.bLocalGround = false;
    return CImagePreparation(plain).Prepare(m_source, SourceDpi(m_source), dpi);
}

QImage CPage::PreparedAsIs(double scale, int* dpi)
{
    std::lock_guard lock(m_mutex);
    if (m_source.isNull())
        return {};
    CImagePreparation::SOptions plain = m_options;
    plain.bLocalGround = false;
    plain.bRemoveFrames = false;
    plain.bFitTextHeight = false;
    // The preparation divides its largest magnification by the source's device-pixel
    // ratio; here scale is the magnification itself.
    const double sourceDpi = SourceDpi(m_source);
    plain.dScale = scale * std::max(sourceDpi > 0 ? sourceDpi / kScreenDpi : 1.0, 0.25);
    return CImagePreparation(plain).Prepare(m_source, SourceDpi(m_source), dpi);
}

QImage CPage::PreparedExtremes(bool bright, int* dpi)
{
    std::lock_guard lock(m_mutex);
    if (m_source.isNull())
        return {};
    const QImage layer = ExtremeColourLayer(OpaqueOnWhite(m_source), bright);
    if (layer.isNull())
        return {};
    // Black on white already: neither grounds nor inversion to find.
    CImagePreparation::SOptions plain = m_options;
    plain.bLocalGround = false;
    plain.bInvertDark = false;
    return CImagePreparation(plain).Prepare(layer, SourceDpi(m_source), dpi);
}

} // namespace Ocr
