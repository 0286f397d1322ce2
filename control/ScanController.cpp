#include "control/ScanController.h"

#include "engine/OcrEngine.h"
#include "platform/Desktop.h"
#include "recognition/Exceptions.h"
#include "recognition/Reading.h"
#include "recognition/ScanResultDlg.h"
#include "recognition/TableHtml.h"
#include "res/Texts.h"
#include "vob/MessageBox.h"
#include "vob/WaitCursor.h"

#include <QWidget>

#include <exception>
#include <new>

namespace {

/// Puts the text on the clipboard; throws when the clipboard does not take it.
void DeliverText(const QString& text)
{
    // Rows of cells go as a table beside the plain text.
    if (!Platform::Desktop().SetClipboardTextAndHtml(text, TableHtml(text)))
        throw CPlatformException(Res::LoadString(Res::IDS_CLIPBOARD_REFUSED));
}

} // namespace

CScanController::CScanController(QWidget& window, Ocr::IEngine& engine)
    : m_window(window), m_engine(engine)
{
}

CScanController::~CScanController() = default;

void CScanController::SetState(EState state)
{
    if (state == m_eState)
        return;
    m_eState = state;
    emit StateChanged(state);
}

void CScanController::Begin()
{
    if (m_eState != EState::Idle)
        return;
    m_bBegun = true;
    m_strDelivered.clear();
    SetState(EState::Capturing);
}

void CScanController::End()
{
    if (m_eState != EState::Capturing)
        return;
    DropReadAhead();
    Finish();
}

void CScanController::Finish()
{
    m_pWait.reset();
    SetState(EState::Idle);
    if (!m_bBegun)
        return;
    m_bBegun = false;
    emit Ended(m_strDelivered);
}

bool CScanController::Read(QImage picture, const QRect& region)
{
    if ((m_eState != EState::Idle && m_eState != EState::Capturing) || picture.isNull())
        return false;
    // A reading begun while the pointer rested counts only for this very rectangle.
    std::unique_ptr<CReading> reading;
    if (m_pAhead && region.isValid() && region == m_rcAhead)
        reading = std::move(m_pAhead);
    DropReadAhead();
    // Before the reading starts: the engine's thread already finds the wait cursor.
    m_pWait = std::make_unique<CWaitCursor>();
    SetState(EState::Reading);
    emit ReadingStarted(picture);
    if (!reading)
        reading = std::make_unique<CReading>(m_engine, std::move(picture), m_bShowResult);
    const unsigned serial = ++m_nSerial;
    // Queued: the reading is let go at its end, which must not happen inside its own signal.
    connect(
        reading.get(), &CReading::Finished, this, [this, serial] { OnReadingFinished(serial); },
        Qt::QueuedConnection);
    // One read ahead may have finished already; its signal then went to nobody.
    if (reading->IsFinished())
        QMetaObject::invokeMethod(
            this, [this, serial] { OnReadingFinished(serial); }, Qt::QueuedConnection);
    m_pReading = std::move(reading);
    return true;
}

void CScanController::Cancel()
{
    if (m_eState == EState::Reading && m_pReading)
        m_pReading->Cancel();
}

void CScanController::Abandon()
{
    DropReadAhead();
    if (m_eState != EState::Reading)
        return;
    m_pReading->Cancel();
    m_pReading.reset();
    Finish();
}

void CScanController::OnReadingFinished(unsigned serial)
{
    // A reading ahead that was taken can report twice; an abandoned one not at all.
    if (serial != m_nSerial || !m_pReading || m_eState != EState::Reading)
        return;
    const std::unique_ptr<CReading> reading = std::move(m_pReading);
    m_pWait.reset();
    if (!reading->IsCancelled()) { // cancelled: nothing delivered, nothing to say
        SetState(EState::Delivering);
        Deliver(*reading);
    }
    Finish();
}

void CScanController::Deliver(const CReading& reading)
{
    try {
        if (reading.m_error)
            std::rethrow_exception(reading.m_error);
        // The same text for the result dialog and the clipboard.
        SShapedText shaped = ShapeText(reading.m_strText, reading.m_doubtful, reading.m_codes,
                                       m_eLineBreaks, m_wordCheck);
        bool deliver = true;
        if (m_bShowResult) {
            CScanResultDlg dlg(&m_window);
            dlg.m_strText = shaped.text;
            dlg.m_doubtful = shaped.doubtful;
            deliver = dlg.exec() == QDialog::Accepted;
            shaped.text = dlg.m_strText;
        } else if (shaped.text.isEmpty()) {
            emit Hint(Res::LoadString(Res::IDS_NO_TEXT_FOUND));
        }
        // Nothing delivered leaves the clipboard as it was: what the user had there (the
        // very picture just read, perhaps) is not ours to throw away.
        if (!deliver || shaped.text.isEmpty())
            return;
        DeliverText(shaped.text);
        m_strDelivered = shaped.text;
        SPageWords read;
        read.size = reading.m_size;
        read.text = shaped.text;
        read.readText = reading.m_strText;
        read.words = reading.m_words;
        read.codes = reading.m_codeBoxes;
        m_lastReading = std::move(read);
        emit TextDelivered(shaped.text);
        emit Hint(Res::LoadString(reading.m_codes.isEmpty() ? Res::IDS_TEXT_COPIED
                                                            : Res::IDS_CODE_COPIED));
    } catch (const CEngineException& e) {
        // Only a failed recognition is worth a word; the engine's other codes end the run.
        if (e.Code() == Ocr::E_FAIL)
            Vob::MessageBox(&m_window, Res::LoadString(Res::IDP_OCR_FAILED), QMessageBox::Warning);
    } catch (const CPlatformException& e) {
        Vob::MessageBox(&m_window, e.Message(), QMessageBox::Warning);
    } catch (const std::bad_alloc&) {
        Vob::MessageBox(&m_window, Res::LoadString(Res::IDS_OUT_OF_MEMORY), QMessageBox::Warning);
    } catch (const std::exception& e) {
        Vob::MessageBox(&m_window, QString::fromLocal8Bit(e.what()), QMessageBox::Warning);
    }
}

void CScanController::ReadAhead(const QRect& region, QImage cut)
{
    if (m_eState == EState::Reading || m_eState == EState::Delivering ||
        (m_pAhead && region == m_rcAhead))
        return;
    DropReadAhead();
    if (cut.isNull())
        return;
    m_rcAhead = region;
    m_pAhead = std::make_unique<CReading>(m_engine, std::move(cut), m_bShowResult);
}

void CScanController::DropReadAhead()
{
    // Its result is for a rectangle that is no longer wanted; it must never be delivered.
    m_pAhead.reset();
    m_rcAhead = QRect();
}

void CScanController::Redeliver(const QString& text)
{
    try {
        DeliverText(text);
        emit Hint(Res::LoadString(Res::IDS_TEXT_COPIED));
    } catch (const CPlatformException& e) {
        Vob::MessageBox(&m_window, e.Message(), QMessageBox::Warning);
    }
}
