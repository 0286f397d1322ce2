#pragma once

#include <QMessageBox>
#include <QString>

namespace Vob {

/// Shows a modal message box with the application's name as caption; returns the button.
int MessageBox(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::Warning);

} // namespace Vob
