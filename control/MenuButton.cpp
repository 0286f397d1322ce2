#include "control/MenuButton.h"

#include "res/Texts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

CMenuButton::CMenuButton(QWidget* parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(false);
}

CMenuButton::~CMenuButton() = default;

void CMenuButton::SetMenu(QMenu* menu)
{
    m_pMenu = menu;
    // Only draws the strip; opening the menu stays with OnShowMenu.
    setMenu(menu);
}

void CMenuButton::OnShowMenu()
{
    if (!m_pMenu || m_bMenuIsOpen)
        return;

    // Asked afresh at every opening: the clipboard may have changed while the dialog idled.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const bool hasImage = mime && mime->hasImage();
    const auto actions = m_pMenu->actions();
    for (QAction* action : actions) {
        if (action->data().toInt() == Res::ID_SOURCE_CLIPBOARD)
            action->setEnabled(hasImage);
    }

    m_bMenuIsOpen = true;
    setDown(true);
    QAction* chosen = m_pMenu->exec(mapToGlobal(rect().bottomLeft()));
    setDown(false);
    m_nMenuResult = chosen ? chosen->data().toInt() : 0;
    // The menu counts as open until the chosen source has run, so a recognition started
    // from it cannot be interrupted by a second opening.
    if (m_nMenuResult != 0)
        emit clicked(false);
    m_bMenuIsOpen = false;
}

bool CMenuButton::IsInArrowStrip(const QPoint& pos) const
{
    if (!m_pMenu)
        return false;
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect strip =
        style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
    return strip.contains(pos);
}

void CMenuButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && IsInArrowStrip(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        OnShowMenu();
        return;
    }
    m_nMenuResult = 0;
    // The base would open the menu itself on a press in the strip; the check above
    // already took those presses, so the rest behaves as a push button.
    QAbstractButton::mousePressEvent(event);
}

void CMenuButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->isAutoRepeat() || event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            break;
        // Consumed here, so the dialog never turns Enter into a default-button click.
        event->accept();
        OnShowMenu();
        return;
    default:
        break;
    }
    QToolButton::keyPressEvent(event);
}

void CMenuButton::paintEvent(QPaintEvent*)
{
    // Drawn as a raised button, also while the dialog is idle, like a default push button.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.state |= QStyle::State_Raised;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
