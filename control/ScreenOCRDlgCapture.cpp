// The sources of a scan: the region overlay, the foreground window and the clipboard.
#include "control/ScreenOCRDlg.h"

#include "capture/CaptureEvents.h"
#include "capture/RegionCodec.h"
#include "capture/ScreenGrab.h"
#include "capture/ScreenMapping.h"
#include "platform/DesktopWindows.h"
#include "vob/WaitCursor.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

void CScreenOCRDlg::StartSelection()
{
    // The overlay shows this very picture, and the region is cut from it: what the user
    // selects on is what gets read, even where other windows repaint late.
    m_imgSnapshot = Capture::TakeScreenSnapshot(m_rcWorkArea);
    if (m_imgSnapshot.isNull() || !m_wndCapture.CreateOverlay(this, m_rcWorkArea, m_imgSnapshot)) {
        m_imgSnapshot = QImage();
        ShowAndFocus();
        m_wndCapture.DestroyWindow();
        FinishScan();
    }
}

void CScreenOCRDlg::OnCaptureDone()
{
    ShowAndFocus();
    m_wndCapture.DestroyWindow();
    m_imgSnapshot = QImage();
    FinishScan();
}

void CScreenOCRDlg::OnCaptureRegion(std::uint32_t wParam, std::uint32_t lParam)
{
    QImage cut;
    {
        // Only while the screen is read: the recognition run shows its own wait cursor
        // while it is busy, and its result dialog and messages need the normal one.
        const CWaitCursor wait;
        m_wndCapture.DestroyWindow();
        // The foreground-window source comes without a snapshot; the dialog is still hidden.
        QImage snapshot = std::move(m_imgSnapshot);
        m_imgSnapshot = QImage();
        if (snapshot.isNull())
            snapshot = Capture::TakeScreenSnapshot(m_rcWorkArea);
        ShowAndFocus();
        m_wndCapture.DestroyWindow();

        const QRect region = Capture::UnpackRegion(wParam, lParam);
        cut = Capture::CutRegion(snapshot, region);
    }
    if (cut.isNull()) {
        FinishScan();
        return;
    }
    // QUILLION_DEBUG_SAVE_CAPTURE=<file> keeps the cut picture as PNG, for the tests that
    // check its pixels and size.
    const QString debugFile = qEnvironmentVariable("QUILLION_DEBUG_SAVE_CAPTURE");
    if (!debugFile.isEmpty())
        cut.save(debugFile, "PNG");
    ScanBitmap(cut);
    FinishScan();
}

void CScreenOCRDlg::OnForegroundWindow()
{
    const Platform::WindowId window = Platform::ActiveWindow();
    if (window == 0 || window == static_cast<Platform::WindowId>(winId())) {
        ShowAndFocus();
        FinishScan();
        return;
    }
    const std::optional<QRect> frame = Platform::WindowFrameRect(window);
    const QRect workArea = Capture::CScreenMapping::ForArea(m_rcWorkArea).ToPhysical(m_rcWorkArea);
    const std::optional<QRect> region =
        frame ? Capture::ForegroundRegion(*frame, workArea) : std::nullopt;
    if (!region) {
        ShowAndFocus();
        FinishScan();
        return;
    }
    const auto params =
        Capture::PackRegion(region->x(), region->y(), region->width(), region->height());
    QCoreApplication::postEvent(this,
                                new Capture::CCaptureRegionEvent(params.wParam, params.lParam));
}

void CScreenOCRDlg::OnClipboardSource()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (!image.isNull())
        ScanBitmap(image);
    FinishScan();
}
