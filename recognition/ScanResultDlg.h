#pragma once

#include "engine/OcrEngine.h"

#include <QDialog>
#include <QList>
#include <QString>

class QPlainTextEdit;
class QPushButton;

/// The text with every line feed and every lone carriage return turned into one "\n";
/// a CR LF or LF CR pair becomes two, as the result dialog has always shown it. Characters
/// are swapped one for one, so a range into the text holds for the result.
QString ToPlatformLineBreaks(const QString& text);

/// Shows the recognised text before it goes to the clipboard: Copy (accepted) hands the
/// text back, Close, Esc and the close box (rejected) drop it. Words the engine is unsure
/// of carry a wavy orange underline, so whoever checks a number or a code knows where to
/// look; the underline is drawn over the text, never part of it.
class CScanResultDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CScanResultDlg(QWidget* parent = nullptr);
    ~CScanResultDlg() override;

    void setVisible(bool visible) override;

    QPlainTextEdit& TextField() const { return *m_wndText; }
    QPushButton& CopyButton() const { return *m_btnCopy; }
    QPushButton& CloseButton() const { return *m_btnClose; }

    /// Set before the dialog shows; holds the text as shown (line breaks rewritten) after.
    QString m_strText;
    /// Set before the dialog shows: the doubtful words, as ranges into m_strText.
    QList<Ocr::SRange> m_doubtful;

private:
    void OnInitDialog();
    void UnderlineDoubtfulWords();

    QPlainTextEdit* m_wndText = nullptr;
    QPushButton* m_btnCopy = nullptr;
    QPushButton* m_btnClose = nullptr;
};
