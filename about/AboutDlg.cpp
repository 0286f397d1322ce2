/*
 * Builds the About box by hand from dialog-unit rectangles and fills in the version of the program
 * file. The constructor does the whole job: it converts the units with the dialog's font, places
 * the controls, lets long link texts push the dialog wider, fixes the size and finally calls
 * OnInitDialog. That call needs the version label to exist, because the label's own text is the
 * template the number is put into. Clicks on the two links go through OpenLink to the desktop's
 * handler.
 */
#include "about/AboutDlg.h"

#include "res/Texts.h"
#include "vob/DialogUnits.h"
#include "vob/FileVersionInfo.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kIconSize = 32;

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The href is a dummy: linkActivated is connected to handlers that ignore its argument and open a
// fixed URL. The text is escaped because the label reads it as rich text.
QLabel* AddLink(QWidget* parent, const QString& objectName, const QString& text, QRect rect)
{
    auto* link =
        AddLabel(parent, QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), rect);
    link->setObjectName(objectName);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Has to follow setTextInteractionFlags, which sets the policy to StrongFocus for links
    // reachable by keyboard; with TabFocus a click leaves the focus where it was.
    link->setFocusPolicy(Qt::TabFocus);
    // The template's width is measured for a narrower font; an address is never cut.
    rect.setWidth(std::max(rect.width(), link->sizeHint().width()));
    link->setGeometry(rect);
    return link;
}

} // namespace

QUrl CAboutDlg::WebUrl()
{
    return QUrl(QStringLiteral("https://brantwick.example/quillion"));
}

QUrl CAboutDlg::MailUrl()
{
    return QUrl(QStringLiteral("mailto:quillion@brantwick.example?subject=Quillion"));
}

CAboutDlg::CAboutDlg(QWidget* parent, const QString& programFile)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_strProgramFile(programFile.isEmpty() ? QCoreApplication::applicationFilePath()
                                             : programFile)
{
    using Res::DialogText;
    setWindowTitle(DialogText(Res::IDD_ABOUTBOX, Res::IDC_CAPTION));
    const Vob::CDialogUnits units(font());
    QSize size = units.Size(200, 105);

    auto* ok = new QPushButton(DialogText(Res::IDD_ABOUTBOX, Res::IDOK), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(units.Rect(75, 87, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    QLabel* icon = AddLabel(this, QString(), units.Rect(14, 12, 20, 20));
    icon->setObjectName(QStringLiteral("staticIcon"));
    icon->setPixmap(windowIcon().pixmap(kIconSize, kIconSize));
    // Twenty dialog units can come to fewer than 32 pixels with a small font, so the label grows
    // to hold the whole pixmap.
    icon->setMinimumSize(kIconSize, kIconSize);
    icon->resize(icon->size().expandedTo(QSize(kIconSize, kIconSize)));

    m_staticVersion = AddLabel(this, DialogText(Res::IDD_ABOUTBOX, Res::IDC_STATIC_VERSION),
                               units.Rect(42, 12, 150, 10));
    m_staticVersion->setObjectName(QStringLiteral("staticVersion"));
    m_staticVersion->setTextFormat(Qt::PlainText);
    QFont bold = m_staticVersion->font();
    bold.setBold(true);
    m_staticVersion->setFont(bold);

    AddLabel(this, DialogText(Res::IDD_ABOUTBOX, Res::IDC_STATIC_RIGHTS),
             units.Rect(42, 24, 150, 8))
        ->setObjectName(QStringLiteral("staticRights"));

    QLabel* web = AddLink(this, QStringLiteral("linkWeb"), WebUrl().host() + WebUrl().path(),
                          units.Rect(10, 36, 80, 12));
    QRect mailRect = units.Rect(106, 36, 84, 14);
    // The web label may have grown past its template width, so the mail link starts at least eight
    // units to the right of it.
    mailRect.moveLeft(std::max(mailRect.left(), web->geometry().right() + units.X(8)));
    QLabel* mail = AddLink(this, QStringLiteral("linkMail"), MailUrl().path(), mailRect);
    connect(web, &QLabel::linkActivated, this, [this] { OpenLink(WebUrl()); });
    connect(mail, &QLabel::linkActivated, this, [this] { OpenLink(MailUrl()); });
    // QRect::right() is left + width - 1, hence the + 1: a mail link at 220 that is 150 wide ends
    // at 369, so the dialog is at least 370 pixels plus the ten-unit margin.
    size.setWidth(std::max(size.width(), mail->geometry().right() + 1 + units.X(10)));

    QLabel* engine = AddLabel(this, DialogText(Res::IDD_ABOUTBOX, Res::IDC_STATIC_ENGINE),
                              units.Rect(10, 52, 180, 32));
    engine->setObjectName(QStringLiteral("staticEngine"));
    engine->setWordWrap(true);
    engine->resize(size.width() - 2 * units.X(10), engine->height());

    setFixedSize(size);
    ok->move((size.width() - ok->width()) / 2, ok->y());
    ok->setFocus();
    OnInitDialog();
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::OnInitDialog()
{
    // Read anew for every opening; a file without a version block shows 0.00.000.0.
    Vob::CFileVersionInfo info;
    if (!m_strProgramFile.isEmpty())
        info.Read(m_strProgramFile);
    m_staticVersion->setText(
        Vob::InsertVersion(m_staticVersion->text(),
                           Vob::FormatFileVersion(info.dwFileVersionMS, info.dwFileVersionLS)));
    // Measured after the text is set and in the bold font; the label may grow but never shrinks
    // below its template width.
    m_staticVersion->resize(std::max(m_staticVersion->width(), m_staticVersion->sizeHint().width()),
                            m_staticVersion->height());
}

void CAboutDlg::OpenLink(const QUrl& url)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QDesktopServices::openUrl(url);
    QGuiApplication::restoreOverrideCursor();
}
