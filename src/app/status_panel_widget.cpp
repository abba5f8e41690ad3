/*
 * Draws one status-bar panel. It has a fixed width and a minimum height of 24. A 20-pixel picture,
 * when the set has one, is centred vertically at the left, and the text follows it, cut with an
 * ellipsis to fit. set() stores both values, copies the text to the tooltip and repaints.
 */
#include "app/status_panel_widget.h"

#include <QPainter>

#include "ui/pictures.h"

StatusPanel::StatusPanel(Style style, int width, QWidget *parent) : QWidget(parent), m_style(style), m_width(width)
{
    setFixedWidth(width);
    setMinimumHeight(24);
}

void StatusPanel::set(int picture, const QString &text)
{
    m_picture = picture;
    m_text = text;
    setToolTip(text);
    update();
}

QSize StatusPanel::sizeHint() const { return {m_width, 24}; }

void StatusPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    constexpr int kPicture = 20;
    const QPixmap pm = ui::pictures::statusBar(m_picture, kPicture);
    const int top = r.top() + (r.height() - kPicture) / 2;
    int textLeft = r.left() + 2;
    // With no picture the text starts 2 pixels from the left edge.
    if (!pm.isNull()) {
        p.drawPixmap(r.left() + 2, top, pm);
        textLeft = r.left() + 2 + kPicture + (m_style == Style::Encoder ? 6 : 4);
    }
    // Write panels use 10-point blue text; the others use the palette's window text colour.
    if (m_style == Style::Write) {
        QFont f = font();
        f.setPointSize(10);
        p.setFont(f);
        p.setPen(QColor(0x10, 0x40, 0xc0));
    } else {
        p.setPen(palette().color(QPalette::WindowText));
    }
    // The width leaves 2 pixels free on the right.
    const QRect textRect(textLeft, r.top(), r.right() - textLeft - 2, r.height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_text, Qt::ElideRight, textRect.width()));
}
