#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

/// The text with every line feed and every lone carriage return turned into one "\n";
/// a CR LF or LF CR pair becomes two, as the result dialog has always shown it.
QString ToPlatformLineBreaks(const QString& text);

/// Shows the recognised text before it goes to the clipboard: Copy (accepted) hands the
/// text back, Close, Esc and the close box (rejected) drop it.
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

private:
    void OnInitDialog();

    QPlainTextEdit* m_wndText = nullptr;
    QPushButton* m_btnCopy = nullptr;
    QPushButton* m_btnClose = nullptr;
};
