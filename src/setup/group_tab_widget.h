#pragma once

#include <QList>
#include <QWidget>

#include "setup/room_setup.h"

class QAction;
class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class Session;

// The group tab of the settings window: rooms of a building are picked into a group, which is
// stored with a lock address of its own; a group or one of its rooms can be deleted.
class GroupTab : public QWidget {
    Q_OBJECT

public:
    GroupTab(Session &s, QWidget *parent = nullptr);

    void load();
    void reloadBuildings();

private:
    void buildingChosen();
    void floorChosen();
    void showOffered(const QList<RoomRow> &rows);
    void rebuildTree();
    void reloadGroupNames();
    void addPick(const QString &room);
    void removePick(int row);
    void addAllOffered();
    void clearPicks();
    void treeClicked(QTreeWidgetItem *item);
    void deleteClicked();
    void saveClicked();
    void clearSelection();

    Session &m_s;
    QComboBox *ComboBox2, *ComboBox3, *ComboBox8;
    QTreeWidget *TreeView_group;
    QAction *DelGroupRoomNo;
    QTableWidget *DBGrid_GroupRoom;
    QListWidget *ListView_Group;
    QPushButton *btnAdd, *btnClear, *bitbtn10_2;

    QList<RoomRow> m_offered;     // rows of DBGrid_GroupRoom
    QString m_pendingRoom;        // clicked in the grid, waiting for a double-click
    QString m_selectedGroup;      // group node clicked in the tree
    QString m_selectedGroupRoom;  // room node clicked in the tree
    QString m_groupBuilding;      // building of the selected group
};
