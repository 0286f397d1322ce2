/*
 * Answers requests that later starts send over the command channel and turns them into calls on
 * the target. OnRequest brings the window forward, refuses with Busy or runs the source; a
 * printing start's connection is then kept open until OnScanFinished sends the text and closes it.
 * The static functions translate between menu commands, channel sources and output formats. One
 * connection and one format are remembered at a time.
 */
#include "app/ChannelRequests.h"

#include "res/Texts.h"
#include "vob/CommandChannel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

CChannelRequests::CChannelRequests(ITarget& target, QObject* parent)
    : QObject(parent), m_target(target)
{
}

CChannelRequests::~CChannelRequests() = default;

bool CChannelRequests::Listen(const QString& path)
{
    m_pServer = std::make_unique<Vob::CCommandServer>();
    // Connected before listening starts, so that an early request finds its receiver. The server
    // is kept when Listen fails, since ErrorString asks it for the reason.
    connect(m_pServer.get(), &Vob::CCommandServer::RequestReceived, this,
            &CChannelRequests::OnRequest);
    return m_pServer->Listen(path);
}

QString CChannelRequests::ErrorString() const
{
    return m_pServer ? m_pServer->ErrorString() : QString();
}

void CChannelRequests::StopListening()
{
    m_pServer.reset();
}

void CChannelRequests::OnRequest(const Vob::SRequest& request, Vob::CCommandConnection* connection)
{
    if (request.kind == Vob::MessageKind::Activate) {
        // Never busy: bringing forward is what a plain second start has always done, also
        // over an open dialog or a start-up message.
        m_target.BringToFront(request.activationToken);
        connection->Answer(Vob::MessageKind::Accepted);
        connection->Close();
        return;
    }
    // Requests are not queued: a modal loop may last as long as the user likes.
    if (!m_bDialogReady || m_bOwnScanRunning || m_target.IsBusy()) {
        connection->Answer(Vob::MessageKind::Busy);
        connection->Close();
        return;
    }
    connection->Answer(Vob::MessageKind::Accepted);
    if (request.print) {
        // Stored before RunSource, so that even a scan ending inside that call finds the
        // connection waiting.
        m_pPrintConnection = connection;
        m_ePrintFormat = request.format;
    } else
        connection->Close();
    m_target.RunSource(CommandOfSource(request.source));
}

void CChannelRequests::OnScanFinished(const QString& text)
{
    // Null when nobody asked for the text, and also when the waiting connection has been
    // destroyed, which QPointer notices by itself.
    if (!m_pPrintConnection)
        return;
    if (text.isEmpty())
        m_pPrintConnection->Answer(Vob::MessageKind::NoText);
    else
        m_pPrintConnection->Answer(
            Vob::MessageKind::Text,
            PrintedText(text, m_ePrintFormat, m_target.LastReading()).toUtf8());
    m_pPrintConnection->Close();
    // Forgotten here, so that the end of the next scan does not answer this start again.
    m_pPrintConnection = nullptr;
}

QString CChannelRequests::PrintedText(const QString& text, Vob::PrintFormat format,
                                      const SPageWords& reading)
{
    if (text.isEmpty())
        return text;
    switch (format) {
    case Vob::PrintFormat::Tsv:
        // Without the line end of the last row: the printer adds one.
        return QString::fromUtf8(TsvHeader() + TsvRows(reading)).chopped(1);
    case Vob::PrintFormat::Json: {
        // One page in a pages array, the same outer shape that --file writes for many pages.
        const QJsonObject page = PageJson(reading);
        return QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("pages"), QJsonArray{page}}})
                .toJson(QJsonDocument::Compact));
    }
    case Vob::PrintFormat::Text:
        break;
    }
    return text;
}

Vob::ScanSource CChannelRequests::SourceOfCommand(int commandId)
{
    switch (commandId) {
    case Res::ID_SOURCE_FOREGROUND:
        return Vob::ScanSource::Window;
    case Res::ID_SOURCE_CLIPBOARD:
        return Vob::ScanSource::Clipboard;
    // Any other id, 0 included, goes out as Region.
    default:
        return Vob::ScanSource::Region;
    }
}

int CChannelRequests::CommandOfSource(Vob::ScanSource source)
{
    switch (source) {
    case Vob::ScanSource::Window:
        return Res::ID_SOURCE_FOREGROUND;
    case Vob::ScanSource::Clipboard:
        return Res::ID_SOURCE_CLIPBOARD;
    case Vob::ScanSource::Region:
        break;
    }
    // Reached for Region and for a value outside the enumeration.
    return Res::ID_SOURCE_REGION;
}

Vob::PrintFormat CChannelRequests::PrintFormatOf(const QString& name)
{
    EOutputFormat format = EOutputFormat::Text;
    OutputFormatFromName(name, &format);
    switch (format) {
    case EOutputFormat::Tsv:
        return Vob::PrintFormat::Tsv;
    case EOutputFormat::Json:
        return Vob::PrintFormat::Json;
    case EOutputFormat::Text:
        break;
    }
    return Vob::PrintFormat::Text;
}
