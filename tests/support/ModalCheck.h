#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

/// Checks that run while a modal window's exec() holds the test. A failing QCOMPARE or
/// QVERIFY there only leaves the callback, so the window would stay open and the test hang
/// until ctest's time-out; these close every modal window once a check has failed, exec()
/// returns, and the test ends at once with the failure on record.
namespace Test {

/// Closes the modal windows, the innermost first.
inline void CloseModalWindows()
{
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            modal->hide(); // one that refuses to close
        if (QApplication::activeModalWidget() == modal)
            return;
    }
}

/// Runs check (QCOMPARE, QVERIFY and the actions around them); once it has failed, closes
/// every modal window.
inline void RunCheck(const std::function<void()>& check)
{
    check();
    if (QTest::currentTestFailed())
        CloseModalWindows();
}

/// Runs check as RunCheck does at the event loop's next turn: inside the exec() of the
/// modal window that the caller opens next.
inline void CheckInNextModal(QObject* context, std::function<void()> check)
{
    QTimer::singleShot(0, context, [check = std::move(check)] { RunCheck(check); });
}

} // namespace Test
