#pragma once

#include <QString>
#include <QStringList>

/// X11 forgets a selection together with its owner. Where no clipboard manager takes the
/// program's clipboard text over at exit, this hands it to xclip, which keeps serving it
/// until another program takes the clipboard.
class CClipboardKeeper
{
public:
    /// program and arguments: the helper that takes the text on its standard input;
    /// timeoutMs bounds each wait for it.
    explicit CClipboardKeeper(QString program = QStringLiteral("xclip"),
                              QStringList arguments = {QStringLiteral("-selection"),
                                                       QStringLiteral("clipboard")},
                              int timeoutMs = 3000);

    /// At exit: hands the clipboard text over when this program still owns the clipboard
    /// and no clipboard manager runs. True when the helper took the text.
    bool KeepAfterExit() const;

    /// Feeds the text (UTF-8) to the helper and waits, bounded, for it to detach. False when
    /// the helper is missing, fails or does not finish in time; nothing is reported.
    bool HandOver(const QString& text) const;

private:
    QString m_strProgram;
    QStringList m_arguments;
    int m_nTimeoutMs;
};
