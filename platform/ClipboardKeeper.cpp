#include "platform/ClipboardKeeper.h"

#include "platform/Desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>

namespace Platform {

CClipboardKeeper::CClipboardKeeper() : m_nTimeoutMs(3000)
{
    QStringList command = Desktop().ClipboardKeeperCommand();
    if (!command.isEmpty())
        m_strProgram = command.takeFirst();
    m_arguments = command;
}

CClipboardKeeper::CClipboardKeeper(QString program, QStringList arguments, int timeoutMs)
    : m_strProgram(std::move(program)), m_arguments(std::move(arguments)), m_nTimeoutMs(timeoutMs)
{
}

bool CClipboardKeeper::KeepAfterExit() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_strProgram.isEmpty() || clipboard == nullptr || !clipboard->ownsClipboard())
        return false;
    const QString text = clipboard->text(QClipboard::Clipboard);
    if (text.isEmpty())
        return false;
    return HandOver(text);
}

bool CClipboardKeeper::HandOver(const QString& text) const
{
    QProcess helper;
    // xclip forks a child that serves the selection and lives on after us; it must not
    // hold our pipes, or it would keep them open for as long as it serves.
    helper.setStandardOutputFile(QProcess::nullDevice());
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.start(m_strProgram, m_arguments, QIODevice::WriteOnly);
    if (!helper.waitForStarted(m_nTimeoutMs))
        return false;
    helper.write(text.toUtf8());
    helper.closeWriteChannel();
    if (!helper.waitForFinished(m_nTimeoutMs)) {
        helper.kill();
        helper.waitForFinished(m_nTimeoutMs);
        return false;
    }
    return helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
}

} // namespace Platform
