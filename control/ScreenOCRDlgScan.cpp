// A picture dropped on the window, and a picture read while the caller waits.
#include "control/ScreenOCRDlg.h"

#include "control/PictureDrop.h"
#include "platform/Desktop.h"
#include "res/Texts.h"
#include "vob/MessageBox.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

void CScreenOCRDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (!IsBusy() && event->mimeData() && HoldsPicture(*event->mimeData()))
        event->acceptProposedAction();
}

void CScreenOCRDlg::dragMoveEvent(QDragMoveEvent* event)
{
    if (!IsBusy() && event->mimeData() && HoldsPicture(*event->mimeData()))
        event->acceptProposedAction();
}

void CScreenOCRDlg::dropEvent(QDropEvent* event)
{
    if (IsBusy() || !event->mimeData() || !HoldsPicture(*event->mimeData()))
        return;
    SDroppedPicture dropped = DroppedPicture(*event->mimeData());
    event->acceptProposedAction();
    // Read once the drop has ended: the program the picture came from waits for its end.
    m_pScan->Begin();
    KillTimer(TIMER_WELCOME_HINT);
    QTimer::singleShot(0, this, [this, dropped = std::move(dropped)]() mutable {
        if (!dropped.error.isEmpty())
            Vob::MessageBox(this, dropped.error, QMessageBox::Warning);
        else if (dropped.refused.isValid())
            Vob::MessageBox(this,
                            Res::LoadString(Res::IDS_DROPPED_TOO_LARGE)
                                .arg(dropped.refused.width())
                                .arg(dropped.refused.height())
                                .arg(Platform::kMaxPicturePixels / 1'000'000),
                            QMessageBox::Warning);
        else if (!dropped.image.isNull())
            m_pScan->Read(std::move(dropped.image));
        FinishScan();
    });
}

void CScreenOCRDlg::ScanBitmap(QImage bitmap)
{
    // Returns at once: the reading's end comes back through the controller.
    m_pScan->Read(std::move(bitmap));
}
