/*
 * Draws RoomBoard items as fixed-size tiles in a vertically scrolling area and turns mouse and key
 * input into selection and activation signals. layoutItems computes each tile's rectangle in
 * content coordinates. itemRect shifts that by the scroll value, and both painting and hit testing
 * go through it. A left release starts a single-shot timer so that a single click is only reported
 * once no double-click has followed. setItems discards the pending click and the selection,
 * because the old indexes mean nothing for a new list.
 */
#include "app/room_board_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "ui/pictures.h"

namespace {
constexpr int kTileW = 104;
constexpr int kTileH = 96;
constexpr int kIcon = 48;
constexpr int kGap = 6;
constexpr int kGroupGap = 14;
constexpr int kMargin = 8;
}  // namespace

RoomBoardWidget::RoomBoardWidget(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("Room_ListView"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_clickTimer.setSingleShot(true);
    // When the timer fires, the click is delivered only if its index is still within the current
    // item list.
    connect(&m_clickTimer, &QTimer::timeout, this, [this] {
        const int i = m_pendingClick;
        m_pendingClick = -1;
        if (i >= 0 && i < count())
            emit itemClicked(i);
    });
}

void RoomBoardWidget::setItems(const QList<RoomBoard::Item> &items)
{
    // A click still pending would otherwise report an index into the new list.
    m_clickTimer.stop();
    m_pendingClick = -1;
    m_items = items;
    const bool hadSelection = m_current >= 0;
    m_current = -1;
    layoutItems();
    viewport()->update();
    // currentChanged(−1) is emitted only if something was selected before, so reloading an
    // unselected board stays silent.
    if (hadSelection)
        emit currentChanged(-1);
}

void RoomBoardWidget::setCurrentIndex(int i)
{
    // Any index outside the list, including −2, becomes −1, which means no selection.
    if (i < -1 || i >= count())
        i = -1;
    if (i == m_current)
        return;
    m_current = i;
    if (i >= 0) {
        const QRect r = itemRect(i);
        // The scroll value is computed from content coordinates (m_rects), while the visibility
        // test uses viewport coordinates (itemRect).
        if (r.top() < 0)
            verticalScrollBar()->setValue(m_rects.at(i).top() - kMargin);
        else if (r.bottom() > viewport()->height())
            verticalScrollBar()->setValue(m_rects.at(i).bottom() + kMargin - viewport()->height());
    }
    viewport()->update();
    emit currentChanged(i);
}

QRect RoomBoardWidget::itemRect(int i) const
{
    if (i < 0 || i >= m_rects.size())
        return {};
    return m_rects.at(i).translated(0, -verticalScrollBar()->value());
}

int RoomBoardWidget::indexAt(const QPoint &p) const
{
    for (int i = 0; i < m_rects.size(); ++i)
        if (itemRect(i).contains(p))
            return i;
    return -1;
}

QSize RoomBoardWidget::sizeHint() const { return {6 * (kTileW + kGap) + 2 * kMargin, 3 * (kTileH + kGap)}; }

void RoomBoardWidget::layoutItems()
{
    m_rects.clear();
    // The width never drops below one tile plus margins, so even a narrow viewport places tiles,
    // one per row.
    const int width = qMax(viewport()->width(), kTileW + 2 * kMargin);
    int x = kMargin, y = kMargin;
    int group = m_items.isEmpty() ? 0 : m_items.first().group;
    for (const RoomBoard::Item &it : m_items) {
        if (it.group != group) {
            group = it.group;
            if (x != kMargin) {
                x = kMargin;
                y += kTileH + kGroupGap;
            }
        } else if (x + kTileW > width - kMargin && x != kMargin) {
            x = kMargin;
            y += kTileH + kGap;
        }
        m_rects.append(QRect(x, y, kTileW, kTileH));
        x += kTileW + kGap;
    }
    // The height covers the last row plus the bottom margin, and the scroll range is whatever
    // exceeds the viewport.
    m_contentHeight = m_items.isEmpty() ? 0 : y + kTileH + kMargin;
    verticalScrollBar()->setRange(0, qMax(0, m_contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(kTileH / 2);
}

void RoomBoardWidget::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    layoutItems();
    viewport()->update();
}

void RoomBoardWidget::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    const QRect visible = viewport()->rect();
    QFont nameFont = font();
    nameFont.setBold(true);
    const QFont typeFont = font();
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect r = itemRect(i);
        // Tiles outside the viewport are skipped, so painting cost follows what is visible rather
        // than how many rooms there are.
        if (!r.intersects(visible))
            continue;
        const RoomBoard::Item &it = m_items.at(i);
        // The selection frame is drawn first, so the icon and text sit on top of it.
        if (i == m_current) {
            p.setPen(QPen(pal.color(QPalette::Highlight), 1.5));
            QColor fill = pal.color(QPalette::Highlight);
            fill.setAlpha(48);
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 6, 6);
        }
        const QPixmap pm = ui::pictures::roomState(it.icon, kIcon);
        // An icon number with no picture, such as −1, gives a null pixmap, so the tile shows only
        // its texts.
        if (!pm.isNull())
            p.drawPixmap(r.left() + (r.width() - kIcon) / 2, r.top() + 4, pm);
        const QRect nameRect(r.left() + 2, r.top() + kIcon + 6, r.width() - 4, 18);
        const QRect typeRect(r.left() + 2, nameRect.bottom() + 1, r.width() - 4, 18);
        p.setPen(pal.color(QPalette::Text));
        p.setFont(nameFont);
        p.drawText(nameRect, Qt::AlignHCenter | Qt::AlignVCenter,
                   QFontMetrics(nameFont).elidedText(it.roomName, Qt::ElideRight, nameRect.width()));
        p.setFont(typeFont);
        p.setPen(pal.color(QPalette::PlaceholderText));
        p.drawText(typeRect, Qt::AlignHCenter | Qt::AlignVCenter,
                   QFontMetrics(typeFont).elidedText(it.roomType, Qt::ElideRight, typeRect.width()));
    }
}

void RoomBoardWidget::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    // m_pressed is recorded for every button, but only a left press changes the selection. A left
    // press on empty space clears it.
    m_pressed = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton)
        setCurrentIndex(m_pressed);
}

void RoomBoardWidget::mouseReleaseEvent(QMouseEvent *e)
{
    const int i = indexAt(e->position().toPoint());
    // The release that ends a double-click must not queue another single click.
    if (m_afterDouble) {
        m_afterDouble = false;
        return;
    }
    // A click counts only if it was pressed and released on the same tile.
    if (e->button() == Qt::LeftButton && i >= 0 && i == m_pressed) {
        m_pendingClick = i;
        m_clickTimer.start(QApplication::doubleClickInterval());
    }
}

void RoomBoardWidget::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_clickTimer.stop();
    m_pendingClick = -1;
    // Cancelling the pending click and setting m_afterDouble means a double-click emits only
    // itemDoubleClicked.
    m_afterDouble = true;
    if (e->button() != Qt::LeftButton)
        return;
    const int i = indexAt(e->position().toPoint());
    setCurrentIndex(i);
    if (i >= 0)
        emit itemDoubleClicked(i);
}

void RoomBoardWidget::contextMenuEvent(QContextMenuEvent *e)
{
    // Delivered through the viewport, so the position is already in its coordinates.
    const int i = indexAt(e->pos());
    if (i >= 0)
        setCurrentIndex(i);
    // The menu request is emitted even over empty space, where the selection stays as it was.
    emit contextMenuRequested(e->globalPos());
}

void RoomBoardWidget::keyPressEvent(QKeyEvent *e)
{
    const int n = count();
    int i = m_current;
    switch (e->key()) {
    case Qt::Key_Right:
        // With no selection (−1), Right gives 0 and Left gives max(0, −2) = 0, so either key
        // selects the first tile.
        i = qMin(n - 1, i + 1);
        break;
    case Qt::Key_Left:
        i = qMax(0, i - 1);
        break;
    case Qt::Key_Home:
        i = 0;
        break;
    case Qt::Key_End:
        i = n - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter act like a double-click on the selected tile.
        if (m_current >= 0)
            emit itemDoubleClicked(m_current);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // On an empty board, Right or End would compute −1, so nothing is set.
    if (n > 0)
        setCurrentIndex(i);
}
