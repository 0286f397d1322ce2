#pragma once

#include <QImage>
#include <QtGlobal>

class QWidget;

/// Helpers shared by the tests and the benchmarks.
namespace Test {

/// How the grabbed widget's window stands while it is drawn.
enum class EWindow
{
    /// Never shown on screen and never active: what most pictures of widgets are.
    Inactive,
    /// Shown and made the active window, as if focus had come by the Tab key: focus
    /// rectangles and highlighted frames are drawn.
    Active,
};

/// What a screen shot of the widget holds at the pixel ratio: the widget is shown, drawn
/// over its window colour into a picture of size × dpr (Format_RGB32, that pixel ratio set)
/// and hidden again.
QImage Grab(QWidget* widget, qreal dpr = 1.0, EWindow window = EWindow::Inactive);

} // namespace Test
