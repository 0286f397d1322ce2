/*
 * Pictures a widget by showing it, running the events that are waiting, rendering it into an image
 * and hiding it again.
 */
#include "support/WidgetGrab.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace Test {

QImage Grab(QWidget* widget, qreal dpr, EWindow window)
{
    const bool active = window == EWindow::Active;
    widget->setAttribute(Qt::WA_DontShowOnScreen, !active);
    widget->show();
    if (active) {
        widget->activateWindow();
        QApplication::setActiveWindow(widget);
        widget->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    // Pending show, layout and activation events run first, so that the size read next is the
    // settled one.
    QApplication::processEvents();
    QImage image(widget->size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(widget->palette().window().color());
    widget->render(&image);
    widget->hide();
    if (active)
        QApplication::setActiveWindow(nullptr);
    return image;
}

} // namespace Test
