#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

/// A balloon hint of the program's own: a rounded box whose stem points at a given screen
/// point. It never takes the focus and lets every click through to what lies beneath.
class CBalloonTip : public QWidget
{
    Q_OBJECT
public:
    explicit CBalloonTip(QWidget* owner);
    ~CBalloonTip() override;

    /// Texts wrap at this width (pixels).
    void SetMaxTipWidth(int width);
    void SetText(const QString& text);
    /// The point the stem touches, in global coordinates.
    void TrackPosition(const QPoint& point);
    /// Shows the balloon at the tracked position, or hides it.
    void TrackActivate(bool show);

    const QString& Text() const { return m_strText; }
    const QPoint& StemPoint() const { return m_ptStem; }
    /// True when the balloon hangs above the point because there was no room below.
    bool IsFlipped() const { return m_bFlipped; }

    /// Where the stem of a hint for a button points: three quarters along its bottom edge.
    static QPoint StemPointFor(const QRect& buttonScreenRect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Relayout();
    QRect TextRect() const;

    QString m_strText;
    QPoint m_ptStem;
    int m_nMaxWidth = 300;
    bool m_bFlipped = false;
    int m_nStemX = 0; // stem position inside the widget
};
