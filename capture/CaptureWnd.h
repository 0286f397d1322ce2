#pragma once

#include "capture/ScreenMapping.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRectF>

#include <memory>

class QKeyEvent;
class QMouseEvent;
class QObject;
class QPaintEvent;
class QWidget;

/// The region-selection overlay: a frameless, always-on-top window exactly over the work
/// area that shows the snapshot under a white veil; the rectangle being dragged shows it
/// clear, framed in red. It reports to the notify object only through posted capture
/// events and never closes itself: its owner destroys the window on every report.
class CCaptureWnd
{
public:
    CCaptureWnd();
    ~CCaptureWnd();
    CCaptureWnd(const CCaptureWnd&) = delete;
    CCaptureWnd& operator=(const CCaptureWnd&) = delete;

    /// Opens the overlay over area (Qt's logical coordinates) showing snapshot (the area's
    /// physical pixels). False when the window could not be made.
    bool CreateOverlay(QObject* pNotifyWnd, const QRect& area, const QImage& snapshot);
    /// Closes the window; harmless when there is none.
    void DestroyWindow();

    /// The overlay's window while a selection runs, else null.
    QWidget* Window() const;
    /// From the press point to the latest point, in the window's coordinates; not
    /// normalised while dragging.
    const QRectF& Selection() const { return m_rcSelection; }

private:
    class CWindow;

    void OnPaint(QWidget& window, const QPaintEvent& event);
    void OnLButtonDown(const QMouseEvent& event);
    void OnMouseMove(const QMouseEvent& event);
    /// The pointer has rested with the button held: reports the region it would give.
    void OnRest();
    void OnLButtonUp(const QMouseEvent& event);
    void OnKeyDown(const QKeyEvent& event);
    /// Focus loss, deactivation, a close request: the selection ends without a region.
    void OnCancel();
    void PostDone();
    /// The normalised selection in physical pixels relative to the work area.
    QRect PhysicalSelection() const;

    QPointer<QObject> m_pNotifyWnd;
    std::unique_ptr<CWindow> m_pWindow;
    QImage m_imgSnapshot;
    QImage m_imgVeiled;
    Capture::CScreenMapping m_mapping;
    QRectF m_rcSelection;
    bool m_bDragging = false;
    bool m_bReported = false;
    bool m_bRestReported = false; // a rest's region is out and no move has come since
};
