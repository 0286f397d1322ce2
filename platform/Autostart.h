#pragma once

#include <QByteArray>
#include <QString>

/// The start at login: an XDG autostart entry in the user's autostart folder. Its state is
/// the file's, so an entry removed by hand (or by the desktop's settings) counts as off.
namespace Platform::Autostart {

/// The entry's file, ~/.config/autostart/<application id>.desktop (XDG_CONFIG_HOME first).
QString EntryPath();
/// True when the entry exists and the desktop would run it (not Hidden, not disabled).
bool IsEnabled();
/// Writes or removes the entry; false with the reason in error when that failed.
bool SetEnabled(bool enabled, QString* error = nullptr);
/// The entry's content: starts the program with its dialog in the tray.
QByteArray EntryText();

} // namespace Platform::Autostart
