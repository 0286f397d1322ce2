#include "vob/DialogUnits.h"

#include <QFontMetrics>

#include <cmath>

namespace Vob {

CDialogUnits::CDialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The average over both alphabets, the way dialog templates measure their font.
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_nBaseX = static_cast<int>(std::lround(metrics.horizontalAdvance(alphabet) / 52.0));
    m_nBaseY = metrics.height();
}

int CDialogUnits::X(int units) const
{
    return units * m_nBaseX / 4;
}

int CDialogUnits::Y(int units) const
{
    return units * m_nBaseY / 8;
}

} // namespace Vob
