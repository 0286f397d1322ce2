/*
 * Turns starting at login on and off through a desktop entry in the user's autostart folder. The
 * entry file is the only state: nothing is cached, so a query reads it afresh and sees what the
 * desktop changed. Enabling writes the whole entry anew and disabling deletes it, both at the path
 * the query reads.
 */
#include "platform/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Platform::Autostart {

namespace {

const QString kFileName = QStringLiteral("example.brantwick.Quillion.desktop");

} // namespace

QString EntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/") + kFileName;
}

QByteArray EntryText()
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quillion\n"
           "Comment=Turns a piece of the screen into text\n"
           "Exec=quillion --tray\n"
           "Icon=quillion\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool IsEnabled()
{
    QFile file(EntryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A desktop that turns an entry off keeps the file and marks it so.
    bool inEntry = false;
    // A file that opens counts as enabled unless a line in its main group says otherwise.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(4096).trimmed();
        if (line.startsWith('[')) {
            // Another group's header ends the main one, so a Hidden key further down under it has
            // no effect.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        // Trimming both sides lets "Hidden = true" match as "Hidden" and "true"; the comparison
        // itself is case-sensitive.
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") ||
            (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return false;
    }
    return true;
}

bool SetEnabled(bool enabled, QString* error)
{
    const QString path = EntryPath();
    if (!enabled) {
        QFile file(path);
        // exists() follows links and is false for a dangling one, which the second test catches so
        // that it is still removed. No entry at all is already success.
        if (!file.exists() && !QFileInfo(path).isSymLink())
            return true;
        if (file.remove())
            return true;
        if (error)
            *error =
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        if (error)
            *error = QDir::toNativeSeparators(QFileInfo(path).path());
        return false;
    }
    // Data goes to a temporary file that replaces the entry only on commit, so a failed write
    // leaves the old entry whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(EntryText()) < 0 || !file.commit()) {
        if (error)
            *error =
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace Platform::Autostart
