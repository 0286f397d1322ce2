#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

/// X11 and Wayland forget the clipboard together with its owner. Where nothing takes the
/// program's clipboard text over at exit, this hands it to a helper (xclip, wl-copy), which
/// keeps serving it until another program takes the clipboard.
class CClipboardKeeper
{
public:
    /// The desktop's own helper; none where the desktop keeps the text by itself.
    CClipboardKeeper();
    /// program and arguments: the helper that takes the text on its standard input;
    /// timeoutMs bounds each wait for it.
    CClipboardKeeper(QString program, QStringList arguments = {}, int timeoutMs = 3000);

    /// At exit: hands the clipboard text over when this program still owns the clipboard
    /// and there is a helper to take it. True when the helper took the text.
    bool KeepAfterExit() const;

    /// Feeds the text (UTF-8) to the helper and waits, bounded, for it to detach. False when
    /// the helper is missing, fails or does not finish in time; nothing is reported.
    bool HandOver(const QString& text) const;

private:
    QString m_strProgram;
    QStringList m_arguments;
    int m_nTimeoutMs;
};

} // namespace Platform
