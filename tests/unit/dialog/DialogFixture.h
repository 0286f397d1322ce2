/*
 * Builds a main dialog on a fake engine and on settings kept in a temporary directory, and helps
 * tests to reach into its menus. The constructor writes the settings before the profile opens
 * them; the dialog exists only after Create().
 */
#pragma once

#include "common/FakeEngine.h"
#include "control/ScreenOCRDlg.h"
#include "vob/Profile.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

/// A main dialog on the offscreen platform with its settings in a file of its own.
struct CDialogFixture
{
    explicit CDialogFixture(const QByteArray& settings = {})
    {
        path = dir.filePath(QStringLiteral("Quillion.conf"));
        if (!settings.isEmpty()) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(settings);
        }
        profile = std::make_unique<Vob::CProfile>(path);
    }

    CScreenOCRDlg& Create()
    {
        dialog = std::make_unique<CScreenOCRDlg>();
        dialog->Create(*profile, engine);
        return *dialog;
    }

    int Stored(const char* section, const char* entry) const
    {
        // A fresh reader looks at the file rather than at the dialog's profile; -999 stands for a
        // missing entry.
        const Vob::CProfile reader(path);
        return reader.GetProfileInt(QString::fromLatin1(section), QString::fromLatin1(entry), -999);
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Vob::CProfile> profile;
    Test::CFakeEngine engine;
    // Declared last and so destroyed first, while the profile and the engine handed to it still
    // exist.
    std::unique_ptr<CScreenOCRDlg> dialog;
};

/// Runs action on the next popup menu that opens (a menu's exec() blocks), then closes it.
inline void OnNextMenu(std::function<void(QMenu&)> action)
{
    // Call this before opening the menu: the timer then fires inside the menu's own event loop.
    QTimer::singleShot(0, [action] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        action(*menu);
        if (menu->isVisible())
            menu->close();
    });
}

inline QAction* FindAction(QMenu& menu, int id)
{
    const auto actions = menu.actions();
    for (QAction* action : actions) {
        if (action->data().toInt() == id)
            return action;
    }
    return nullptr;
}
