#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariantMap>

class QEventLoop;

namespace Platform {

/// The desktop's Screenshot portal (org.freedesktop.portal.Screenshot, version 2 and up):
/// the only way a Wayland client gets a picture of the screen. The portal answers with
/// a Response signal on a request object of its own, which is listened to before the call.
class CScreenshotPortal : public QObject
{
    Q_OBJECT
public:
    enum class Status
    {
        Ok,
        NoPortal,  ///< no session bus, no portal service or no Screenshot interface
        Cancelled, ///< response 1: the user or the desktop said no
        Failed,    ///< response 2 or an answer without a picture
        TimedOut,  ///< no answer in time
    };
    struct SResult
    {
        Status status = Status::Failed;
        QString path; ///< the PNG file the portal wrote, when Ok
        QString detail;
    };

    /// Asks for a picture of the whole desktop (interactive: the desktop's own picker) and
    /// waits for the answer, at most timeoutMs, while events go on being handled.
    SResult Take(bool interactive, int timeoutMs);

    /// The meaning of a Response signal.
    static SResult InterpretResponse(uint response, const QVariantMap& results);

public slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    SResult m_result;
    bool m_bAnswered = false;
    QEventLoop* m_pLoop = nullptr;
};

/// Reads the portal's PNG and removes it when it is a file of ours (it holds a picture of
/// the whole screen and nobody else needs it). A null image and error when unreadable.
QImage TakePortalPicture(const QString& path, QString* error);

/// The part of a picture of the whole desktop (virtualGeometry in logical pixels, drawn
/// at whatever scale the desktop chose) that shows the logical area, as the screen's own
/// physical pixels (screenRatio) with that device-pixel ratio set.
QImage CropScreen(const QImage& desktop, const QRect& virtualGeometry, const QRect& area,
                  qreal screenRatio);

} // namespace Platform
