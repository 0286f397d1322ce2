#include "engine/Page.h"

namespace Ocr {

namespace {

constexpr double kInchesPerMeter = 0.0254;

} // namespace

QImage CPage::Prepared(int* dpi)
{
    std::lock_guard lock(m_mutex);
    if (m_prepared.isNull() && !m_source.isNull()) {
        const double sourceDpi = m_source.dotsPerMeterX() * kInchesPerMeter;
        m_prepared = CImagePreparation(m_options).Prepare(m_source, sourceDpi, &m_nDpi);
        if (!m_prepared.isNull())
            m_source = QImage();
    }
    if (dpi)
        *dpi = m_nDpi;
    return m_prepared;
}

} // namespace Ocr
