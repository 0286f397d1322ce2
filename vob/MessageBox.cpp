/*
 * Blocks the caller on a stack-built, OK-only message box.
 */
#include "vob/MessageBox.h"

#include <QGuiApplication>

namespace Vob {

int MessageBox(QWidget* parent, const QString& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    // Runs a nested event loop, so timers still fire meanwhile.
    return box.exec();
}

} // namespace Vob
