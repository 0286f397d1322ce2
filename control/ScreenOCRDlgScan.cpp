// The recognition run that ends every source.
#include "control/ScreenOCRDlg.h"

#include "control/MenuButton.h"
#include "control/PictureDrop.h"
#include "engine/CodeReader.h"
#include "platform/Desktop.h"
#include "recognition/Adapter.h"
#include "recognition/Exceptions.h"
#include "recognition/ScanResultDlg.h"
#include "recognition/TableHtml.h"
#include "recognition/TextRanges.h"
#include "res/Texts.h"
#include "vob/MessageBox.h"
#include "vob/WaitCursor.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

#include <QEventLoop>
#include <cerrno>

#include <exception>
#include <new>
#include <thread>

#include <stdlib.h>
#include <unistd.h>

namespace {

/// Shows a status text on a button and gives the button its own text back when it goes.
class CButtonTextGuard
{
public:
    CButtonTextGuard(CMenuButton& button, const QString& text)
        : m_btn(button), m_strSaved(button.text())
    {
        m_btn.setText(text);
    }
    ~CButtonTextGuard() { m_btn.setText(m_strSaved); }
    CButtonTextGuard(const CButtonTextGuard&) = delete;
    CButtonTextGuard& operator=(const CButtonTextGuard&) = delete;

private:
    CMenuButton& m_btn;
    QString m_strSaved;
};

/// Puts the text on the clipboard; throws when the clipboard does not take it.
void DeliverText(const QString& text)
{
    // Rows of cells go as a table beside the plain text.
    if (!Platform::Desktop().SetClipboardTextAndHtml(text, TableHtml(text)))
        throw CPlatformException(Res::LoadString(Res::IDS_CLIPBOARD_REFUSED));
}

} // namespace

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
    m_bScanRunning = true;
    m_strDelivered.clear();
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
            ScanBitmap(std::move(dropped.image));
        FinishScan();
    });
}

void CScreenOCRDlg::DeliverRecent(const QString& text)
{
    try {
        DeliverText(text);
        ShowHint(Res::LoadString(Res::IDS_TEXT_COPIED));
    } catch (const CPlatformException& e) {
        Vob::MessageBox(this, e.Message(), QMessageBox::Warning);
    }
}

void CScreenOCRDlg::ScanBitmap(QImage bitmap)
{
    ScanReading(nullptr, std::move(bitmap));
}

void CScreenOCRDlg::ScanReading(std::unique_ptr<CReading> started, QImage bitmap)
{
    const CButtonTextGuard status(*m_btnSource, Res::LoadString(Res::IDS_PROCESSING));
    repaint();

    try {
        QString text;
        QList<Ocr::SRange> doubtful;
        QStringList codeTexts;
        SPageWords read;
        {
            const CWaitCursor wait;
            // The reading runs on a thread of its own while this one goes on serving the
            // windows and the clipboard; Esc or the button cancel it meanwhile. One begun
            // while the pointer rested is taken as it is.
            std::unique_ptr<CReading> reading =
                started ? std::move(started)
                        : std::make_unique<CReading>(*m_pEngine, std::move(bitmap), m_bShowDialog);
            m_pReading = reading.get();
            m_bRecognizing = true;
            reading->Wait();
            m_bRecognizing = false;
            m_pReading = nullptr;
            if (reading->IsCancelled())
                return; // nothing delivered, nothing to say
            if (reading->m_error)
                std::rethrow_exception(reading->m_error);
            text = reading->m_strText;
            doubtful = reading->m_doubtful;
            codeTexts = reading->m_codes;
            read.size = reading->m_size;
            read.readText = reading->m_strText;
            read.words = reading->m_words;
            read.codes = reading->m_codeBoxes;
        }
        // The same text for the result dialog and the clipboard; a code's content comes
        // first, as it is.
        const SLineBreakRewrite rewrite = RewriteLineBreaks(text, m_eLineBreaks, m_wordCheck);
        text = rewrite.text;
        doubtful = MapRanges(doubtful, rewrite.map);
        if (!codeTexts.isEmpty()) {
            const QString codes =
                codeTexts.join(u'\n') + (text.isEmpty() ? QString() : QStringLiteral("\n"));
            text = codes + text;
            for (Ocr::SRange& range : doubtful) {
                range.nStart += codes.size();
                range.nEnd += codes.size();
            }
        }

        bool deliver = true;
        if (m_bShowDialog) {
            CScanResultDlg dlg(this);
            dlg.m_strText = text;
            dlg.m_doubtful = doubtful;
            deliver = dlg.exec() == QDialog::Accepted;
            text = dlg.m_strText;
        } else if (text.isEmpty()) {
            ShowHint(Res::LoadString(Res::IDS_NO_TEXT_FOUND));
        }

        // Nothing delivered leaves the clipboard as it was: what the user had there (the
        // very picture just read, perhaps) is not ours to throw away.
        if (deliver && !text.isEmpty()) {
            DeliverText(text);
            m_strDelivered = text;
            read.text = text;
            m_lastReading = std::move(read);
            m_menuRecent.Add(text);
            ShowHint(
                Res::LoadString(codeTexts.isEmpty() ? Res::IDS_TEXT_COPIED : Res::IDS_CODE_COPIED));
        }
    } catch (const CEngineException& e) {
        // Only a failed recognition is worth a word; the engine's other codes end the run.
        if (e.Code() == Ocr::E_FAIL)
            Vob::MessageBox(this, Res::LoadString(Res::IDP_OCR_FAILED), QMessageBox::Warning);
    } catch (const CPlatformException& e) {
        Vob::MessageBox(this, e.Message(), QMessageBox::Warning);
    } catch (const std::bad_alloc&) {
        Vob::MessageBox(this, Res::LoadString(Res::IDS_OUT_OF_MEMORY), QMessageBox::Warning);
    } catch (const std::exception& e) {
        Vob::MessageBox(this, QString::fromLocal8Bit(e.what()), QMessageBox::Warning);
    }
}
