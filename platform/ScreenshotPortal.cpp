/*
 * Asks the desktop portal for a picture over D-Bus, loads the file it names and cuts one screen's
 * part out of it. Take subscribes to the answer, sends the call and blocks in a local event loop
 * until onResponse, a failed call or the timer ends the wait. onResponse hands its result over
 * through m_result, with m_bAnswered telling whether it is valid. The path of an Ok result suits
 * TakePortalPicture, whose image CropScreen can then cut.
 */
#include "platform/ScreenshotPortal.h"

#include "platform/PortalRequest.h"
#include "res/Texts.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace Platform {

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
// A portal picture of a few large screens is tens of megabytes; more is not a picture.
constexpr qint64 kMaxPictureBytes = 512LL * 1024 * 1024;

/// The portal's Screenshot call whose request answers on the path made of token.
QDBusMessage ScreenshotCall(const QString& token, bool interactive)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Portal::kService, Portal::kObject,
                                                       kInterface, QStringLiteral("Screenshot"));
    QVariantMap options;
    // The request's object path is built from this token, so it must be the one Take gave to
    // RequestPath, or the answer would come on another path.
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), interactive);
    call << QString() << options;
    return call;
}

} // namespace

CScreenshotPortal::SResult CScreenshotPortal::InterpretResponse(uint response,
                                                                const QVariantMap& results)
{
    SResult result;
    switch (response) {
    case 0: {
        const QUrl uri(results.value(QStringLiteral("uri")).toString());
        if (uri.isLocalFile() && !uri.toLocalFile().isEmpty()) {
            result.status = Status::Ok;
            result.path = uri.toLocalFile();
        } else {
            result.status = Status::Failed;
            result.detail = QStringLiteral("The desktop answered without a picture.");
        }
        return result;
    }
    case 1:
        result.status = Status::Cancelled;
        return result;
    default:
        result.status = Status::Failed;
        return result;
    }
}

void CScreenshotPortal::onResponse(uint response, const QVariantMap& results)
{
    // The first answer wins; a repeated signal must not replace a result that Take is about to
    // return.
    if (m_bAnswered)
        return;
    m_bAnswered = true;
    m_result = InterpretResponse(response, results);
    // m_pLoop is set only while Take has its loop; an answer outside that stretch is stored and
    // nothing is woken.
    if (m_pLoop)
        m_pLoop->quit();
}

CScreenshotPortal::SResult CScreenshotPortal::Take(bool interactive, int timeoutMs)
{
    // Left over from an earlier call, a true flag would skip the wait below and return the old
    // answer.
    m_bAnswered = false;
    m_result = SResult();
    SResult missing;
    missing.status = Status::NoPortal;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return missing;
    const QString token = Portal::NewToken();
    QString path = Portal::RequestPath(bus.baseService(), token);
    // The answer goes to this connection only, and may come right after the call: listen
    // first.
    const char* const response = SLOT(onResponse(uint, QVariantMap));
    Portal::ListenResponse(bus, path, this, response, true);
    const QDBusMessage call = ScreenshotCall(token, interactive);

    QEventLoop loop;
    m_pLoop = &loop;
    // The timer only ends the loop and records nothing: a timeout is recognised afterwards by
    // there being neither an answer nor a call error.
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);

    // A good reply to the call merely names the request object, and the picture follows in the
    // Response signal. So only an error reply ends the loop here.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, timeoutMs));
    SResult callError;
    bool callFailed = false;
    // The lambda writes to locals of Take by reference. That holds because the watcher and the
    // loop are locals too and are gone when Take returns.
    connect(&watcher, &QDBusPendingCallWatcher::finished, &loop,
            [&](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    callFailed = true;
                    callError.status =
                        Portal::IsMissingPortal(reply.error()) ? Status::NoPortal : Status::Failed;
                    callError.detail = reply.error().message();
                    loop.quit();
                    return;
                }
                // Portals older than the handle_token option answer on a path of their own.
                const QString handle = reply.value().path();
                // The subscription moves to the path actually used, and path is updated with it so
                // that the final unsubscribe hits the right one. Once answered there is nothing
                // left to move.
                if (handle != path && !m_bAnswered) {
                    Portal::ListenResponse(bus, path, this, response, false);
                    path = handle;
                    Portal::ListenResponse(bus, path, this, response, true);
                }
            });
    // A quit before exec has no effect, so an answer already in must skip the loop. User input is
    // held back until the loop ends, which keeps a click or key from starting something else in
    // mid-wait.
    if (!m_bAnswered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop is a local variable, so the pointer must not outlive this call.
    m_pLoop = nullptr;
    Portal::ListenResponse(bus, path, this, response, false);

    // An answer outranks a call error, and either outranks the timeout.
    if (m_bAnswered)
        return m_result;
    if (callFailed)
        return callError;
    SResult timedOut;
    timedOut.status = Status::TimedOut;
    return timedOut;
}

QImage TakePortalPicture(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link. The checks
    // and the reading below then use this descriptor, so they concern the same file.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("%1\n%2").arg(path, qt_error_string(errno));
        return {};
    }
    struct stat info = {};
    QByteArray bytes;
    const bool regular =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxPictureBytes;
    if (regular) {
        bytes.resize(static_cast<qsizetype>(info.st_size));
        qsizetype done = 0;
        // read may deliver less than asked, so it is repeated from where it stopped; a signal's
        // interruption is no failure. If the file shrinks meanwhile, read returns 0 and truncate
        // drops the unfilled tail.
        while (done < bytes.size()) {
            const ssize_t count =
                ::read(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            done += count;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    // Only a file of ours goes: the portal writes as us, and anyone else's file is theirs.
    if (regular && info.st_uid == ::geteuid())
        ::unlink(native.constData());

    // By now the file may already be removed, even if its bytes turn out not to be a picture;
    // decoding needs only the copy in memory.
    QImage picture = regular ? QImage::fromData(bytes) : QImage();
    if (picture.isNull() && error)
        *error = QStringLiteral("%1\n%2").arg(path, Res::LoadString(Res::IDS_PORTAL_NOT_A_PICTURE));
    return picture;
}

QImage CropScreen(const QImage& desktop, const QRect& virtualGeometry, const QRect& area,
                  qreal screenRatio)
{
    if (desktop.isNull() || virtualGeometry.isEmpty() || area.isEmpty() || screenRatio <= 0)
        return {};
    // The desktop draws the whole layout at one scale, that of its largest output.
    const qreal factor = qreal(desktop.width()) / virtualGeometry.width();
    // A layout 3840 wide drawn 7680 pixels wide has factor 2, so the area (1920, 0, 1920x1080)
    // becomes (3840, 0, 3840x2160). Subtracting the layout's origin also handles screens at
    // negative coordinates. Rounding goes outwards to keep partly covered pixels, and the
    // intersection stops copy from padding beyond the edge.
    const QRect source =
        QRectF((area.x() - virtualGeometry.x()) * factor, (area.y() - virtualGeometry.y()) * factor,
               area.width() * factor, area.height() * factor)
            .toAlignedRect()
            .intersected(desktop.rect());
    if (source.isEmpty())
        return {};
    QImage cut = desktop.copy(source).convertToFormat(QImage::Format_RGB32);
    // At screenRatio 1 the cut of 3840x2160 from that example shrinks to 1920x1080. When factor
    // and ratio agree, a size that is a pixel off through rounding is left alone, since resampling
    // would only blur it.
    const QSize physical(qRound(area.width() * screenRatio), qRound(area.height() * screenRatio));
    // A screen of a smaller scale than the largest one gets its own pixel size back, so
    // that a selection maps to the picture as on X11.
    if (cut.size() != physical && std::abs(factor - screenRatio) > 1e-6)
        cut = cut.scaled(physical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    cut.setDevicePixelRatio(screenRatio);
    return cut;
}

} // namespace Platform
