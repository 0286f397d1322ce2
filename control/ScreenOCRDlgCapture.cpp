// The sources of a scan: the region overlay, the foreground window and the clipboard.
#include "control/ScreenOCRDlg.h"

#include "capture/CaptureEvents.h"
#include "capture/RegionCodec.h"
#include "capture/ScreenGrab.h"
#include "capture/ScreenMapping.h"
#include "platform/Desktop.h"
#include "res/Texts.h"
#include "vob/MessageBox.h"
#include "vob/WaitCursor.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

void CScreenOCRDlg::StartSelection()
{
    // A region is about to be read: the second engine loads while the user drags.
    m_pEngine->WarmUp();
    m_rcWorkArea = Platform::Desktop().CaptureArea(*this, m_rcWorkArea);
    // The overlay shows this very picture, and the region is cut from it: what the user
    // selects on is what gets read, even where other windows repaint late.
    Platform::SGrabError error;
    {
        // Where the desktop hands the picture over (Wayland's portal), that takes a while.
        const CWaitCursor wait;
        m_imgSnapshot = Capture::TakeScreenSnapshot(m_rcWorkArea, &error);
    }
    if (m_imgSnapshot.isNull() || !m_wndCapture.CreateOverlay(this, m_rcWorkArea, m_imgSnapshot)) {
        m_imgSnapshot = QImage();
        ShowAndFocus();
        m_wndCapture.DestroyWindow();
        ShowGrabError(error);
        FinishScan();
    }
}

void CScreenOCRDlg::ShowGrabError(const Platform::SGrabError& error)
{
    QString text;
    switch (error.kind) {
    case Platform::SGrabError::Kind::None:
        return;
    case Platform::SGrabError::Kind::NoPortal:
        text = Res::LoadString(Res::IDS_PORTAL_MISSING);
        break;
    case Platform::SGrabError::Kind::Refused:
        text = Res::LoadString(Res::IDS_PORTAL_REFUSED);
        break;
    case Platform::SGrabError::Kind::TimedOut:
        text = Res::LoadString(Res::IDS_PORTAL_TIMEOUT);
        break;
    case Platform::SGrabError::Kind::Unreadable:
        text = Res::LoadString(Res::IDS_PORTAL_UNREADABLE).arg(error.detail);
        break;
    }
    Vob::MessageBox(this, text, QMessageBox::Warning);
}

void CScreenOCRDlg::OnCaptureRest(std::uint32_t wParam, std::uint32_t lParam)
{
    // Only a selection on the snapshot can be read ahead; the pixels are final already.
    if (m_imgSnapshot.isNull() || !m_wndCapture.Window())
        return;
    const QRect region = Capture::UnpackRegion(wParam, lParam);
    m_pScan->ReadAhead(region, Capture::CutRegion(m_imgSnapshot, region));
}

void CScreenOCRDlg::OnCaptureDone()
{
    m_pScan->DropReadAhead();
    ShowAndFocus();
    m_wndCapture.DestroyWindow();
    m_imgSnapshot = QImage();
    FinishScan();
}

void CScreenOCRDlg::OnCaptureRegion(std::uint32_t wParam, std::uint32_t lParam)
{
    const QRect region = Capture::UnpackRegion(wParam, lParam);
    QImage cut;
    {
        // Only while the screen is read: the recognition run shows its own wait cursor
        // while it is busy, and its result dialog and messages need the normal one.
        const CWaitCursor wait;
        // The foreground-window source comes without a snapshot; the dialog is still hidden.
        QImage snapshot = std::move(m_imgSnapshot);
        m_imgSnapshot = QImage();
        if (snapshot.isNull()) {
            m_wndCapture.DestroyWindow();
            snapshot = Capture::TakeScreenSnapshot(m_rcWorkArea);
        }
        cut = Capture::CutRegion(snapshot, region);
        // The reading starts before the overlay goes and the dialog comes back: both wait
        // for the window system, the reading need not. One begun while the pointer rested
        // on this very rectangle is taken as it is.
        m_pScan->Read(cut, region);
        m_wndCapture.DestroyWindow();
        ShowAndFocus();
    }
    if (!cut.isNull())
        emit RegionCut(cut);
    // Without a picture the scan ends here; else it ends with its reading.
    FinishScan();
}

void CScreenOCRDlg::OnForegroundWindow()
{
    Platform::SForeground foreground = Platform::Desktop().ForegroundWindow(*this);
    if (!foreground.picture.isNull()) {
        // The desktop's own picker handed over the picture itself.
        ShowAndFocus();
        m_pScan->Read(std::move(foreground.picture));
        FinishScan();
        return;
    }
    if (!foreground.frame) {
        ShowAndFocus();
        ShowGrabError(foreground.error);
        FinishScan();
        return;
    }
    const std::optional<QRect> frame = foreground.frame;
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
    Platform::SClipboardPicture picture = Platform::Desktop().ClipboardPicture();
    if (picture.refused.isValid()) {
        Vob::MessageBox(this,
                        Res::LoadString(Res::IDS_PICTURE_TOO_LARGE)
                            .arg(picture.refused.width())
                            .arg(picture.refused.height())
                            .arg(Platform::kMaxPicturePixels / 1'000'000),
                        QMessageBox::Warning);
    } else if (!picture.unreadable.isEmpty()) {
        Vob::MessageBox(this,
                        Res::LoadString(Res::IDS_CLIPBOARD_UNREADABLE).arg(picture.unreadable),
                        QMessageBox::Warning);
    } else if (!picture.image.isNull()) {
        // Moved: a large picture is let go before the engine reads it.
        ScanBitmap(std::move(picture.image));
    }
    FinishScan();
}
