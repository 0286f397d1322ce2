#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace Vob {

/// Converts dialog-template units into pixels for a font: one horizontal unit is a
/// quarter of the average character width, one vertical unit an eighth of the line height.
class CDialogUnits
{
public:
    explicit CDialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QSize Size(int cx, int cy) const { return {X(cx), Y(cy)}; }
    QRect Rect(int x, int y, int cx, int cy) const { return {X(x), Y(y), X(cx), Y(cy)}; }

private:
    int m_nBaseX;
    int m_nBaseY;
};

} // namespace Vob
