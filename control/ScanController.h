#pragma once

#include "recognition/LineBreaks.h"
#include "recognition/ShapedText.h"
#include "recognition/WordFormats.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CReading;
class CWaitCursor;
class QWidget;

namespace Ocr {
class IEngine;
struct SRange;
} // namespace Ocr

/// The road of one scan: a source brings a picture, the engine reads it on a thread of its
/// own, the text is shaped and goes to the clipboard (through the result dialog when that is
/// wanted), or a message says why not. The window's thread never waits for the engine: the
/// reading's end comes back as a queued call.
///
/// States and their transitions:
/// - Idle: no scan. Begin() goes to Capturing, Read() to Reading.
/// - Capturing: a source is under way (the delay before it, the region overlay, the
///   desktop's picker) and has no picture yet. Read() goes to Reading, End() back to Idle.
/// A reading ahead of a rested selection may run in Idle and Capturing; Read() takes it
/// for its region, everything else drops it.
/// - Reading: the engine reads the picture; the wait cursor shows and Cancel() stops it.
///   Its end goes to Delivering, or, cancelled, straight back.
/// - Delivering: the text is shaped and shown in the result dialog or delivered with a
///   hint, or a message tells why not; then back to Idle.
/// A scan begun with Begin() ends with Ended(), once, whichever way it goes; a reading
/// without Begin() (a picture read on its own) ends in Idle without it.
class CScanController : public QObject
{
    Q_OBJECT
public:
    enum class EState
    {
        Idle,
        Capturing,
        Reading,
        Delivering,
    };
    Q_ENUM(EState)

    /// window: the parent of the result dialog and the messages; the engine must outlive
    /// the controller.
    CScanController(QWidget& window, Ocr::IEngine& engine);
    /// Cancels a reading still under way and waits for its thread.
    ~CScanController() override;
    CScanController(const CScanController&) = delete;
    CScanController& operator=(const CScanController&) = delete;

    EState State() const { return m_eState; }
    /// True from Begin() or Read() until the scan has ended.
    bool IsBusy() const { return m_eState != EState::Idle; }
    bool IsReading() const { return m_eState == EState::Reading; }

    /// Whether the result dialog shows (and the engine says which words it is unsure of).
    void SetShowResult(bool show) { m_bShowResult = show; }
    void SetLineBreaks(ELineBreaks mode) { m_eLineBreaks = mode; }
    void SetWordCheck(WordCheck check) { m_wordCheck = std::move(check); }

    /// A source starts: Idle to Capturing; nothing when a scan runs already.
    void Begin();
    /// The source ended without a picture (cancelled, nothing there): Capturing to Idle
    /// with Ended(). Nothing in any other state.
    void End();
    /// Starts reading the picture: from Idle or Capturing to Reading. A reading ahead of
    /// this very region is taken as it is; any other is dropped. False (and nothing done)
    /// while a reading or its delivery is under way, or for a null picture.
    bool Read(QImage picture, const QRect& region = {});
    /// Stops the reading under way: nothing is delivered, nothing is said.
    void Cancel();
    /// Ends a reading at once, as when the window goes: it is cancelled and waited for, and
    /// a begun scan ends with nothing delivered. A reading ahead is dropped.
    void Abandon();

    /// Begins reading the region, cut from the snapshot, before it is chosen. Nothing when
    /// this region is read ahead already, or while a reading or its delivery is under way.
    void ReadAhead(const QRect& region, QImage cut);
    /// The region read ahead is no longer wanted; its result is never delivered.
    void DropReadAhead();
    bool IsReadingAhead() const { return m_pAhead != nullptr; }

    /// A text chosen again from the recent texts: to the clipboard, with the hint, or a
    /// message why it could not go.
    void Redeliver(const QString& text);

    /// What the last scan put on the clipboard; empty when nothing.
    const QString& Delivered() const { return m_strDelivered; }
    /// The last text delivered with the words and codes of its reading and their boxes.
    const SPageWords& LastReading() const { return m_lastReading; }

signals:
    void StateChanged(CScanController::EState state);
    /// The picture the engine starts to read.
    void ReadingStarted(const QImage& picture);
    /// The reading's text went to the clipboard, as delivered.
    void TextDelivered(const QString& text);
    /// A short note for the user under the button (copied, nothing found).
    void Hint(const QString& text);
    /// A begun scan has ended; delivered is what went to the clipboard, empty when nothing.
    void Ended(const QString& delivered);

private:
    void SetState(EState state);
    /// The reading's end, at the next turn of the event loop after its thread finished.
    void OnReadingFinished(unsigned serial);
    /// Shows the result, delivers it or tells why not; the reading is finished and not
    /// cancelled.
    void Deliver(const CReading& reading);
    /// Back to Idle; Ended() for a begun scan.
    void Finish();

    QWidget& m_window;
    Ocr::IEngine& m_engine;
    bool m_bShowResult = false;
    ELineBreaks m_eLineBreaks = ELineBreaks::Keep;
    WordCheck m_wordCheck;

    EState m_eState = EState::Idle;
    bool m_bBegun = false;                // the scan came through Begin()
    std::unique_ptr<CReading> m_pReading; // the reading the scan waits for
    unsigned m_nSerial = 0;               // which reading's end is awaited
    std::unique_ptr<CWaitCursor> m_pWait; // while Reading
    std::unique_ptr<CReading> m_pAhead;   // begun while the pointer rested
    QRect m_rcAhead;                      // the region it reads
    QString m_strDelivered;
    SPageWords m_lastReading;
};
