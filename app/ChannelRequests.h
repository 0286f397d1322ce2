#pragma once

#include "recognition/WordFormats.h"
#include "vob/CommandMessage.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace Vob {
class CCommandConnection;
class CCommandServer;
} // namespace Vob

/// The running Quillion's side of the command channel: what it does with a later start's
/// request. A plain start brings the window forward; a scan runs the source asked for
/// unless a scan or a modal window is under way ("busy", nothing queued); a printing start
/// gets the scan's text in its format once the scan has ended.
class CChannelRequests : public QObject
{
    Q_OBJECT
public:
    /// What the requests act on: the main dialog in the program.
    class ITarget
    {
    public:
        virtual ~ITarget() = default;
        /// The window, or the message open in front of it, to the front.
        virtual void BringToFront(const QByteArray& activationToken) = 0;
        /// A scan runs, or a modal window or menu is open.
        virtual bool IsBusy() const = 0;
        /// Runs the source (Res::ID_SOURCE_*); OnScanFinished is to follow whatever the outcome.
        virtual void RunSource(int commandId) = 0;
        /// The reading of the last text delivered.
        virtual const SPageWords& LastReading() const = 0;
    };

    explicit CChannelRequests(ITarget& target, QObject* parent = nullptr);
    ~CChannelRequests() override;

    /// Takes requests at path (see Vob::CCommandServer::Listen); false with ErrorString().
    bool Listen(const QString& path);
    QString ErrorString() const;
    /// Later starts from here on find nobody and wait for the next first instance.
    void StopListening();

    /// Scans are taken from now on; until then the dialog is not there to run them.
    void SetDialogReady() { m_bDialogReady = true; }
    bool DialogReady() const { return m_bDialogReady; }
    /// While this start's own scan runs, no other is taken.
    void SetOwnScanRunning(bool running) { m_bOwnScanRunning = running; }
    bool OwnScanRunning() const { return m_bOwnScanRunning; }

    void OnRequest(const Vob::SRequest& request, Vob::CCommandConnection* connection);
    /// A scan that RunSource started has ended; text as delivered, empty without any.
    void OnScanFinished(const QString& text);

    /// The delivered text in the format asked for, with the reading it came from; empty
    /// without text.
    static QString PrintedText(const QString& text, Vob::PrintFormat format,
                               const SPageWords& reading);
    /// The channel's words for a source and a format, and back.
    static Vob::ScanSource SourceOfCommand(int commandId);
    static int CommandOfSource(Vob::ScanSource source);
    static Vob::PrintFormat PrintFormatOf(const QString& name);

private:
    ITarget& m_target;
    std::unique_ptr<Vob::CCommandServer> m_pServer;
    /// The later start that waits for the text of the running scan.
    QPointer<Vob::CCommandConnection> m_pPrintConnection;
    Vob::PrintFormat m_ePrintFormat = Vob::PrintFormat::Text; // what that start asked for
    bool m_bDialogReady = false;
    bool m_bOwnScanRunning = false;
};
