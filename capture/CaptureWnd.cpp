#include "capture/CaptureWnd.h"

#include "platform/Desktop.h"

#include "capture/CaptureEvents.h"
#include "capture/RegionCodec.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

namespace {

const QColor kVeil(255, 255, 255, 127);
const QColor kFrame(255, 0, 0);
constexpr int kFrameWidth = 3;
// How long the pointer must rest with the button held before the recognition of the
// selection so far begins: shorter than the pause before a release, longer than the gaps
// between the moves of a drag.
constexpr int kRestMs = 90;

} // namespace

/// The native window of one selection; it only hands its events to the overlay object.
class CCaptureWnd::CWindow final : public QWidget
{
public:
    explicit CWindow(CCaptureWnd& owner)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          m_owner(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setCursor(Qt::CrossCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        m_owner.OnPaint(*this, *event);
        // Grabbing only works once the window is on the screen; the first paint is the
        // first moment it surely is.
        if (!m_bGrabbed && windowHandle() && windowHandle()->isExposed()) {
            m_bGrabbed = true;
            grabKeyboard();
            grabMouse(Qt::CrossCursor);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_owner.OnLButtonDown(*event);
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_owner.OnMouseMove(*event); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_owner.OnLButtonUp(*event);
    }
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == m_timerRest.timerId()) {
            m_timerRest.stop();
            m_owner.OnRest();
            return;
        }
        QWidget::timerEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override { m_owner.OnKeyDown(*event); }
    void focusOutEvent(QFocusEvent*) override { m_owner.OnCancel(); }
    void closeEvent(QCloseEvent* event) override
    {
        // The window manager's close (Alt+F4) cancels; only the owner destroys the window.
        event->ignore();
        m_owner.OnCancel();
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowDeactivate)
            m_owner.OnCancel();
        return QWidget::event(event);
    }

public:
    QBasicTimer m_timerRest;

private:
    CCaptureWnd& m_owner;
    bool m_bGrabbed = false;
};

CCaptureWnd::CCaptureWnd() = default;

CCaptureWnd::~CCaptureWnd()
{
    DestroyWindow();
}

bool CCaptureWnd::CreateOverlay(QObject* pNotifyWnd, const QRect& area, const QImage& snapshot)
{
    DestroyWindow();
    m_pNotifyWnd = pNotifyWnd;
    m_rcSelection = QRectF();
    m_bDragging = false;
    m_bReported = false;
    if (area.isEmpty() || snapshot.isNull())
        return false;

    m_mapping = Capture::CScreenMapping::ForArea(area);
    m_imgSnapshot = snapshot;
    m_imgSnapshot.setDevicePixelRatio(1.0);
    // The veil is laid over the snapshot once, so that a paint is only two copies.
    m_imgVeiled = m_imgSnapshot.convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&m_imgVeiled);
        painter.fillRect(m_imgVeiled.rect(), kVeil);
    }

    m_pWindow = std::make_unique<CWindow>(*this);
    Platform::Desktop().ShowCovering(*m_pWindow, area);
    if (!m_pWindow->isVisible()) {
        DestroyWindow();
        return false;
    }
    m_pWindow->raise();
    m_pWindow->activateWindow();
    m_pWindow->setFocus(Qt::ActiveWindowFocusReason);
    return true;
}

void CCaptureWnd::DestroyWindow()
{
    if (!m_pWindow)
        return;
    // Losing the focus on the way out is no cancel: the owner is already ending it.
    m_bReported = true;
    std::unique_ptr<CWindow> window = std::move(m_pWindow);
    window->releaseKeyboard();
    window->releaseMouse();
    window->hide();
    window.reset();
    m_imgSnapshot = QImage();
    m_imgVeiled = QImage();
}

QWidget* CCaptureWnd::Window() const
{
    return m_pWindow.get();
}

QRect CCaptureWnd::PhysicalSelection() const
{
    return m_mapping.LocalToPhysical(m_rcSelection.normalized());
}

void CCaptureWnd::OnPaint(QWidget& window, const QPaintEvent& event)
{
    QPainter painter(&window);
    const QRect exposed = event.rect();
    const QRectF exposedPhysical = m_mapping.LocalToPhysical(exposed);
    painter.drawImage(QRectF(exposed), m_imgVeiled, exposedPhysical);

    const QRect hole = PhysicalSelection().intersected(m_imgSnapshot.rect());
    if (hole.isEmpty())
        return;
    const QRectF target = m_mapping.PhysicalToLocal(hole);
    painter.drawImage(target, m_imgSnapshot, QRectF(hole));
    // A pen on the edge, half inside and half outside, as wide as the repaint margin.
    painter.setPen(QPen(kFrame, kFrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target);
}

void CCaptureWnd::OnLButtonDown(const QMouseEvent& event)
{
    m_bDragging = true;
    m_bRestReported = false;
    m_rcSelection = QRectF(event.position(), event.position());
}

void CCaptureWnd::OnRest()
{
    if (!m_bDragging || m_bReported || !m_pNotifyWnd || !m_pWindow)
        return;
    const QRect area = m_mapping.LocalToPhysical(QRectF(QPointF(0, 0), m_pWindow->size()));
    const QRect region = PhysicalSelection().intersected(area);
    if (region.isEmpty())
        return;
    m_bRestReported = true;
    const auto params =
        Capture::PackRegion(region.x(), region.y(), region.width(), region.height());
    QCoreApplication::postEvent(
        m_pNotifyWnd,
        new Capture::CCaptureRegionEvent(params.wParam, params.lParam, Capture::CaptureRestType()));
}

void CCaptureWnd::OnMouseMove(const QMouseEvent& event)
{
    // Moves count only while a press on this overlay is held.
    if (!m_bDragging || !m_pWindow)
        return;
    if (event.position() == m_rcSelection.bottomRight())
        return; // a repeated report of the same point is no move
    // The region of a rest is wanted only while the pointer stays; once it moves on, a
    // recognition begun for it is of no use.
    if (m_bRestReported && !m_bReported && m_pNotifyWnd) {
        m_bRestReported = false;
        QCoreApplication::postEvent(m_pNotifyWnd, new Capture::CCaptureMovedEvent());
    }
    m_pWindow->m_timerRest.start(kRestMs, m_pWindow.get());
    const QRectF old = m_rcSelection.normalized();
    m_rcSelection.setBottomRight(event.position());
    const QRectF now = m_rcSelection.normalized();
    const QRect changed = old.united(now).toAlignedRect().adjusted(-kFrameWidth, -kFrameWidth,
                                                                   kFrameWidth, kFrameWidth);
    m_pWindow->update(changed);
}

void CCaptureWnd::OnLButtonUp(const QMouseEvent& event)
{
    // A release whose press happened before the overlay appeared is no selection.
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_rcSelection.setBottomRight(event.position());
    m_rcSelection = m_rcSelection.normalized();
    if (m_bReported || !m_pNotifyWnd)
        return;

    const QRect area = m_mapping.LocalToPhysical(QRectF(QPointF(0, 0), m_pWindow->size()));
    const QRect region = PhysicalSelection().intersected(area);
    if (region.isEmpty()) {
        PostDone();
        return;
    }
    m_bReported = true;
    const auto params =
        Capture::PackRegion(region.x(), region.y(), region.width(), region.height());
    QCoreApplication::postEvent(m_pNotifyWnd,
                                new Capture::CCaptureRegionEvent(params.wParam, params.lParam));
}

void CCaptureWnd::OnKeyDown(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        PostDone();
        break;
    default:
        break;
    }
}

void CCaptureWnd::OnCancel()
{
    PostDone();
}

void CCaptureWnd::PostDone()
{
    // One report per selection: whatever follows the first one changes nothing.
    if (m_bReported || !m_pNotifyWnd)
        return;
    m_bReported = true;
    m_bDragging = false;
    QCoreApplication::postEvent(m_pNotifyWnd, new Capture::CCaptureDoneEvent());
}
