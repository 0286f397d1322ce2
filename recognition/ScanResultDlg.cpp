#include "recognition/ScanResultDlg.h"

#include "res/Texts.h"
#include "vob/DialogUnits.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>

namespace {

// Darker than web orange (#ffa500), which nearly vanishes on a white field.
constexpr QColor kDoubtfulUnderline(0xff, 0x8c, 0x00);

} // namespace

QString ToPlatformLineBreaks(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

CScanResultDlg::CScanResultDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(Res::DialogText(Res::IDD_SCANRESULT, Res::IDC_CAPTION));
    setModal(true);

    // The layout of the dialog template, in dialog units of the dialog's font.
    const Vob::CDialogUnits units(font());
    setFixedSize(units.Size(316, 133));

    m_btnCopy = new QPushButton(Res::DialogText(Res::IDD_SCANRESULT, Res::IDOK), this);
    m_btnCopy->setObjectName(QStringLiteral("copyButton"));
    m_btnCopy->setGeometry(units.Rect(100, 112, 50, 14));
    m_btnCopy->setDefault(true);
    connect(m_btnCopy, &QPushButton::clicked, this, &QDialog::accept);

    m_btnClose = new QPushButton(Res::DialogText(Res::IDD_SCANRESULT, Res::IDCANCEL), this);
    m_btnClose->setObjectName(QStringLiteral("closeButton"));
    m_btnClose->setGeometry(units.Rect(166, 112, 50, 14));
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);

    m_wndText = new QPlainTextEdit(this);
    m_wndText->setObjectName(QStringLiteral("resultText"));
    m_wndText->setGeometry(units.Rect(7, 7, 302, 101));
    m_wndText->setReadOnly(true);
    // Read-only Qt fields select with the mouse only; this one selects with the keyboard too.
    m_wndText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_wndText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_wndText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_wndText->setTabChangesFocus(true);
    // Some styles draw read-only fields like labels; this one keeps an editable field's
    // colours, so the text reads like something to select and copy.
    m_wndText->setBackgroundRole(QPalette::Base);
    m_wndText->viewport()->setBackgroundRole(QPalette::Base);
    m_wndText->setForegroundRole(QPalette::Text);

    setTabOrder(m_btnCopy, m_btnClose);
    setTabOrder(m_btnClose, m_wndText);
}

CScanResultDlg::~CScanResultDlg() = default;

void CScanResultDlg::setVisible(bool visible)
{
    if (visible && !isVisible())
        OnInitDialog();
    QDialog::setVisible(visible);
}

void CScanResultDlg::OnInitDialog()
{
    m_strText = ToPlatformLineBreaks(m_strText);
    // The field is read-only, so what Copy hands back is m_strText itself; reading the
    // field back would turn non-breaking spaces into plain ones.
    m_wndText->setPlainText(m_strText);
    UnderlineDoubtfulWords();
    m_btnCopy->setFocus();
}

void CScanResultDlg::UnderlineDoubtfulWords()
{
    // Extra selections rather than character formats: the document stays plain text, so
    // copying from the field carries no underline either.
    QList<QTextEdit::ExtraSelection> selections;
    const qsizetype length = m_strText.size();
    for (const Ocr::SRange& range : m_doubtful) {
        const qsizetype start = std::clamp<qsizetype>(range.nStart, 0, length);
        const qsizetype end = std::clamp<qsizetype>(range.nEnd, 0, length);
        if (start >= end)
            continue;
        // The document counts one position per UTF-16 unit and per line break, as m_strText
        // does once its line breaks are rewritten.
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(m_wndText->document());
        selection.cursor.setPosition(int(start));
        selection.cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        selection.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        selection.format.setUnderlineColor(kDoubtfulUnderline);
        selections.append(selection);
    }
    m_wndText->setExtraSelections(selections);
}
