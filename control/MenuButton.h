#pragma once

#include <QToolButton>

class QMenu;

/// The split button: its main part is a push button, its drop-down strip (or Space,
/// Down and Enter while focused) opens the source menu. Either way it reports through
/// clicked(), with m_nMenuResult telling which: 0 for the main part, else the command id
/// of the chosen menu item. A dismissed menu reports nothing.
class CMenuButton : public QToolButton
{
    Q_OBJECT
public:
    explicit CMenuButton(QWidget* parent = nullptr);
    ~CMenuButton() override;

    /// The drop-down menu (not owned); null leaves the strip without a menu.
    void SetMenu(QMenu* menu);
    QMenu* Menu() const { return m_pMenu; }
    bool IsMenuOpen() const { return m_bMenuIsOpen; }

    /// Opens the menu below the button, unless it is already open or there is none.
    virtual void OnShowMenu();

    int m_nMenuResult = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsInArrowStrip(const QPoint& pos) const;

    QMenu* m_pMenu = nullptr;
    bool m_bMenuIsOpen = false;
};
