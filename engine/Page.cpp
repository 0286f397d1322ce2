#include "engine/Page.h"

#include "engine/ColourLayer.h"
#include "engine/InkMap.h"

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
        m_prepared = CImagePreparation(m_options).Prepare(m_source, SourceDpi(m_source), &m_nDpi);
        if (!m_prepared.isNull() &&
            qint64(m_prepared.width()) * m_prepared.height() > kMaxLookAgainPixels)
            m_source = QImage();
    }
    if (dpi)
        *dpi = m_nDpi;
    return m_prepared;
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
