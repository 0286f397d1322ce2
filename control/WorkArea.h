#pragma once

#include <QRect>

class QWidget;

/// Moves and cuts rect so that it lies wholly inside area: first the size is cut to the
/// area, then the rectangle is shifted up, down, left and right in that order.
/// Returns true when any edge changed.
bool FitRectIntoArea(QRect& rect, const QRect& area);

/// The work area (screen without panels) of the screen nearest to rect.
QRect WorkAreaNear(const QRect& rect);

/// Fits the window's frame into the work area of the screen nearest to it.
void FitWindowIntoWorkArea(QWidget& window);
