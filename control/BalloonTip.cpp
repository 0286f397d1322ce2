/*
 * Draws a hint balloon whose window is cut to the shape of a box with a stem. The setters store
 * the text, width limit or stem point and call Relayout, which measures the text, places the
 * window on the screen and sets its mask. paintEvent then draws the same shape from the window's
 * size, m_nStemX and m_bFlipped, so the geometry in both methods must change together.
 */
#include "control/BalloonTip.h"

#include "platform/Screens.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kPadding = 8;
constexpr int kStemHeight = 12;
constexpr int kStemWidth = 14;
constexpr int kStemInset = 18; // stem distance from the box's near edge
constexpr int kRadius = 6;
constexpr auto kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

} // namespace

CBalloonTip::CBalloonTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("balloonTip"));
}

CBalloonTip::~CBalloonTip() = default;

QPoint CBalloonTip::StemPointFor(const QRect& buttonScreenRect)
{
    // Edges as right/bottom exclusive: a button 188 pixels wide from x = 100 ends at 288.
    const int left = buttonScreenRect.x();
    const int right = left + buttonScreenRect.width();
    // For x = 100 and width 188 this gives 100 + 564 / 4 = 241, on the first row below the button.
    return {left + (3 * (right - left)) / 4, buttonScreenRect.y() + buttonScreenRect.height()};
}

void CBalloonTip::SetMaxTipWidth(int width)
{
    // At least 50, which leaves 34 pixels for text between the two paddings.
    m_nMaxWidth = std::max(width, 50);
    Relayout();
}

void CBalloonTip::SetText(const QString& text)
{
    m_strText = text;
    // Lets assistive tools and window lists name the hint.
    setWindowTitle(text);
    Relayout();
}

void CBalloonTip::TrackPosition(const QPoint& point)
{
    m_ptStem = point;
    Relayout();
}

void CBalloonTip::TrackActivate(bool show)
{
    if (show) {
        Relayout();
        QWidget::show();
        raise();
        update();
    } else {
        hide();
    }
}

QRect CBalloonTip::TextRect() const
{
    const QFontMetrics metrics(font());
    // Hint texts are shown whole, however long: they wrap, they are never cut.
    return metrics.boundingRect(QRect(0, 0, m_nMaxWidth - 2 * kPadding, 100000), kTextFlags,
                                m_strText);
}

void CBalloonTip::Relayout()
{
    const QRect text = TextRect();
    // The minimum of 18 + 14 + 8 = 40 also keeps the stem's clamp below valid, as its limits are
    // then 13 and at least 27.
    const int boxWidth = std::max(text.width() + 2 * kPadding, kStemInset + kStemWidth + kPadding);
    const int boxHeight = text.height() + 2 * kPadding;
    const int height = boxHeight + kStemHeight;

    QScreen* screen = Platform::ScreenNearest(QRect(m_ptStem, QSize(1, 1)));
    // With no screen the bounds are the balloon's own size at the stem point, so it is never
    // flipped.
    const QRect bounds = screen ? screen->geometry() : QRect(m_ptStem, QSize(boxWidth, height));

    // The box hangs to the right of the stem, moved left where it would leave the screen.
    int x = m_ptStem.x() - kStemInset - kStemWidth / 2;
    // The inner max keeps the upper limit from falling below the lower one when the box is wider
    // than the screen; the box then starts at the left edge.
    x = std::clamp(x, bounds.left(), std::max(bounds.left(), bounds.right() + 1 - boxWidth));
    // When the box is moved, the stem still points at its target. On a screen 0 to 1919 with a box
    // of 200 and a stem at 1900, x goes from 1875 to 1720 and the stem sits at 180. The limits
    // keep it off the rounded corners.
    m_nStemX =
        std::clamp(m_ptStem.x() - x, kRadius + kStemWidth / 2, boxWidth - kRadius - kStemWidth / 2);

    // On a screen ending at 1080, a stem at y = 1050 with height 60 would reach 1110, so the
    // balloon goes above, at y = 990.
    m_bFlipped = m_ptStem.y() + height > bounds.bottom() + 1;
    const int y = m_bFlipped ? m_ptStem.y() - height : m_ptStem.y();
    setGeometry(x, y, boxWidth, height);

    // A mask instead of a translucent background keeps the shape without a compositor.
    const int boxTop = m_bFlipped ? 0 : kStemHeight;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, boxTop, boxWidth, boxHeight), kRadius, kRadius);
    QPolygonF stem;
    const int tipY = m_bFlipped ? height : 0;
    // The base reaches one pixel into the box so that the two shapes overlap and merge into one
    // outline.
    const int baseY = m_bFlipped ? boxHeight - 1 : kStemHeight + 1;
    stem << QPointF(m_nStemX - kStemWidth / 2.0, baseY) << QPointF(m_nStemX, tipY)
         << QPointF(m_nStemX + kStemWidth / 2.0, baseY);
    shape.addPolygon(stem);
    setMask(QRegion(shape.simplified().toFillPolygon().toPolygon()));
    update();
}

void CBalloonTip::paintEvent(QPaintEvent*)
{
    const int boxHeight = height() - kStemHeight;
    const int boxTop = m_bFlipped ? 0 : kStemHeight;

    QPainterPath outline;
    // Half a pixel inwards, the one-pixel pen covers whole pixels and stays inside the window.
    outline.addRoundedRect(QRectF(0.5, boxTop + 0.5, width() - 1.0, boxHeight - 1.0), kRadius,
                           kRadius);
    QPolygonF stem;
    const qreal tipY = m_bFlipped ? height() - 0.5 : 0.5;
    const qreal baseY = m_bFlipped ? boxHeight - 0.5 : kStemHeight + 0.5;
    stem << QPointF(m_nStemX - kStemWidth / 2.0, baseY) << QPointF(m_nStemX, tipY)
         << QPointF(m_nStemX + kStemWidth / 2.0, baseY);
    QPainterPath stemPath;
    stemPath.addPolygon(stem);
    stemPath.closeSubpath();
    // United into one path, so no border line is drawn between box and stem.
    outline = outline.united(stemPath);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::ToolTipText), 1));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(outline);

    painter.setPen(palette().color(QPalette::ToolTipText));
    // TextRect wraps at the same width here as in Relayout, so the lines break as they were
    // measured.
    painter.drawText(TextRect().translated(kPadding, boxTop + kPadding), kTextFlags, m_strText);
}
