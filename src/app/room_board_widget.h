#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QTimer>

#include "app/room_board.h"

// The room board: one tile per room (picture, then the two caption lines), rooms of one floor
// together, each floor beginning a new row. One room may be selected. A single click is reported
// only once the double-click time has passed without a second click, so a double-click never
// also counts as a click.
class RoomBoardWidget : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit RoomBoardWidget(QWidget *parent = nullptr);

    void setItems(const QList<RoomBoard::Item> &items);
    void clear() { setItems({}); }
    int count() const { return static_cast<int>(m_items.size()); }
    const RoomBoard::Item &item(int i) const { return m_items.at(i); }
    const QList<RoomBoard::Item> &items() const { return m_items; }

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int i);
    // Where item `i` is drawn, in viewport coordinates.
    QRect itemRect(int i) const;
    int indexAt(const QPoint &viewportPos) const;
    QSize sizeHint() const override;

signals:
    void currentChanged(int index);  // -1 when nothing is selected
    void itemClicked(int index);
    void itemDoubleClicked(int index);
    void contextMenuRequested(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void layoutItems();

    QList<RoomBoard::Item> m_items;
    QList<QRect> m_rects;  // in content coordinates
    int m_contentHeight = 0;
    int m_current = -1;
    int m_pressed = -1;
    int m_pendingClick = -1;
    bool m_afterDouble = false;
    QTimer m_clickTimer;
};
