/*
 * Builds the group tab and drives it through GroupSetup. Choosing a building fills the floor
 * chooser, the group tree, the grid of offered rooms and the group-name chooser. Rooms move from
 * the grid to the pick list by double click or the add-all button. Saving sends the building, the
 * typed name and the picks to saveGroup. Clicking the tree records a group or one of its rooms,
 * which the context-menu action then deletes after a question. The offered rows are kept in
 * m_offered so that grid row numbers can be mapped back to rooms.
 */
#include "setup/group_tab_widget.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "setup/group_setup.h"
#include "setup/setup_grid_widget.h"
#include "ui/captions.h"
#include "ui/hint.h"
#include "ui/named.h"

namespace {

using ui::named;

const ui::Caption kCaptions[] = {
    {"lb0_1", "label", "lb0"},
    {"lb10", "label", "lb10"},
    {"DelGroupRoomNo", "bitbtn", "bitbtn9"},
    {"btnAdd", "bitbtn", "bitbtn8"},
    {"btnClear", "bitbtn", "CancelSel"},
    {"radiobutton2", "RadioButton", "RadioButton2"},
    {"bitbtn10_2", "bitbtn", "bitbtn10"},
};

}  // namespace

GroupTab::GroupTab(Session &s, QWidget *parent) : QWidget(parent), m_s(s)
{
    ComboBox2 = named(new QComboBox(this), "ComboBox2");
    ComboBox3 = named(new QComboBox(this), "ComboBox3");
    TreeView_group = named(new QTreeWidget(this), "TreeView_group");
    TreeView_group->setHeaderHidden(true);
    // Deletion is offered only as a context-menu action of the tree, and it stays disabled until
    // treeClicked records a selection.
    DelGroupRoomNo = named(new QAction(this), "DelGroupRoomNo");
    DelGroupRoomNo->setEnabled(false);
    TreeView_group->addAction(DelGroupRoomNo);
    TreeView_group->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Three columns, matching the three cells that showOffered writes for each row.
    DBGrid_GroupRoom = setupui::grid(this, QStringLiteral("DBGrid_GroupRoom"),
                                     {s.text(QStringLiteral("label"), QStringLiteral("lb1")),
                                      s.text(QStringLiteral("label"), QStringLiteral("lb9")),
                                      s.text(QStringLiteral("label"), QStringLiteral("lb33"))});
    ListView_Group = named(new QListWidget(this), "ListView_Group");
    btnAdd = named(new QPushButton(this), "btnAdd");
    btnClear = named(new QPushButton(this), "btnClear");
    auto *radiobutton2 = named(new QRadioButton(this), "radiobutton2");
    radiobutton2->setChecked(true);
    ComboBox8 = named(new QComboBox(this), "ComboBox8");
    // Editable so that a new group name can be typed, while NoInsert keeps the typed text out of
    // the list until it is saved and the names are reloaded.
    ComboBox8->setEditable(true);
    ComboBox8->setInsertPolicy(QComboBox::NoInsert);
    bitbtn10_2 = named(new QPushButton(this), "bitbtn10_2");
    // Save stays disabled until a room is picked.
    bitbtn10_2->setEnabled(false);

    auto *choosers = new QGridLayout;
    auto *lb0_1 = named(new QLabel(this), "lb0_1");
    auto *lb10 = named(new QLabel(this), "lb10");
    choosers->addWidget(lb0_1, 0, 0);
    choosers->addWidget(ComboBox2, 0, 1);
    choosers->addWidget(lb10, 1, 0);
    choosers->addWidget(ComboBox3, 1, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(choosers);
    left->addWidget(TreeView_group, 1);

    auto *pickButtons = new QVBoxLayout;
    pickButtons->addStretch(1);
    pickButtons->addWidget(btnAdd);
    pickButtons->addWidget(btnClear);
    pickButtons->addStretch(1);
    auto *lists = new QHBoxLayout;
    lists->addWidget(DBGrid_GroupRoom, 3);
    lists->addLayout(pickButtons);
    lists->addWidget(ListView_Group, 2);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(radiobutton2);
    nameRow->addWidget(ComboBox8, 1);
    nameRow->addWidget(bitbtn10_2);
    auto *right = new QVBoxLayout;
    right->addLayout(lists, 1);
    right->addLayout(nameRow);

    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 2);
    main->addLayout(right, 3);
    ui::applyCaptions(this, s, kCaptions);

    const auto guard = [this](auto f) { return [this, f] { ui::guarded(this, f); }; };
    connect(ComboBox2, &QComboBox::activated, this, guard([this] { buildingChosen(); }));
    connect(ComboBox3, &QComboBox::activated, this, guard([this] { floorChosen(); }));
    connect(DBGrid_GroupRoom, &QTableWidget::cellClicked, this, [this](int row, int) {
        // A single click only remembers the room. The row is checked against m_offered because the
        // grid rows mirror that list.
        if (!ComboBox2->currentText().isEmpty() && row >= 0 && row < m_offered.size())
            m_pendingRoom = m_offered.at(row).room;
    });
    connect(DBGrid_GroupRoom, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (!ComboBox2->currentText().isEmpty() && row >= 0 && row < m_offered.size())
            addPick(m_offered.at(row).room);
    });
    connect(ListView_Group, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { removePick(ListView_Group->row(item)); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { addAllOffered(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { clearPicks(); });
    connect(TreeView_group, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { ui::guarded(this, [&] { treeClicked(item); }); });
    connect(DelGroupRoomNo, &QAction::triggered, this, guard([this] { deleteClicked(); }));
    connect(bitbtn10_2, &QPushButton::clicked, this, guard([this] { saveClicked(); }));
}

void GroupTab::load() { reloadBuildings(); }

void GroupTab::reloadBuildings() { setupui::fill(ComboBox2, RoomSetup::buildings(m_s), true); }

void GroupTab::buildingChosen()
{
    // The building is remembered separately. treeClicked may later replace it with the clicked
    // group's building, which deleteGroupRoom then uses.
    m_groupBuilding = ComboBox2->currentText();
    setupui::fill(ComboBox3, RoomSetup::floors(m_s, m_groupBuilding));
    rebuildTree();
    // Temp markers are reset before the offered rooms are read, so rooms marked Temp come back to
    // the grid.
    GroupSetup::resetTempMarkers(m_s);
    showOffered(GroupSetup::offeredRooms(m_s, m_groupBuilding));
    // Picks from the previous building are dropped.
    clearPicks();
    reloadGroupNames();
    m_selectedGroup.clear();
}

void GroupTab::floorChosen()
{
    // An empty floor text offers the rooms of the whole building.
    showOffered(GroupSetup::offeredRooms(m_s, ComboBox2->currentText(), ComboBox3->currentText()));
    m_selectedGroup.clear();
}

void GroupTab::showOffered(const QList<RoomRow> &rows)
{
    // m_offered must change together with the grid, since the click handlers index it by row.
    m_offered = rows;
    QList<QStringList> cells;
    for (const RoomRow &r : rows)
        cells << QStringList{r.room, r.roomType, r.subroom};
    setupui::setRows(DBGrid_GroupRoom, cells);
    // A room remembered from a single click belongs to the old rows, so it is dropped.
    m_pendingRoom.clear();
}

void GroupTab::rebuildTree()
{
    TreeView_group->clear();
    for (const GroupNode &g : GroupSetup::tree(m_s, ComboBox2->currentText())) {
        auto *top = new QTreeWidgetItem(TreeView_group, QStringList{g.name});
        for (const QString &room : g.rooms)
            new QTreeWidgetItem(top, QStringList{room});
    }
    TreeView_group->expandAll();
}

void GroupTab::reloadGroupNames() { setupui::fill(ComboBox8, GroupSetup::groupNames(m_s, ComboBox2->currentText())); }

void GroupTab::addPick(const QString &room)
{
    if (room.isEmpty())
        return;
    // A room already in the list is not added twice, but save is still enabled.
    if (ListView_Group->findItems(room, Qt::MatchExactly).isEmpty())
        ListView_Group->addItem(room);
    bitbtn10_2->setEnabled(true);
    m_pendingRoom.clear();
}

void GroupTab::removePick(int row)
{
    // takeItem hands over the item without deleting it, so it is deleted here. An out-of-range row
    // gives null, and deleting null does nothing.
    delete ListView_Group->takeItem(row);
    if (ListView_Group->count() == 0)
        bitbtn10_2->setEnabled(false);
}

void GroupTab::addAllOffered()
{
    // Replaces the picks with every offered room rather than adding to them.
    ListView_Group->clear();
    for (const RoomRow &r : m_offered)
        if (ListView_Group->findItems(r.room, Qt::MatchExactly).isEmpty())
            ListView_Group->addItem(r.room);
    // Save is enabled only when at least one room was offered.
    bitbtn10_2->setEnabled(ListView_Group->count() > 0);
}

void GroupTab::clearPicks()
{
    ListView_Group->clear();
    bitbtn10_2->setEnabled(false);
}

void GroupTab::treeClicked(QTreeWidgetItem *item)
{
    if (!item || TreeView_group->topLevelItemCount() == 0)
        return;
    if (item->text(0).isEmpty()) {
        DelGroupRoomNo->setEnabled(false);
        return;
    }
    // A room node belongs to its parent group; a group node alone means the whole group, so the
    // delete never takes a room of another group than the one shown.
    if (item->parent()) {
        m_selectedGroupRoom = item->text(0);
        m_selectedGroup = item->parent()->text(0);
    } else {
        m_selectedGroup = item->text(0);
        m_selectedGroupRoom.clear();
    }
    // The building is looked up from the group, so deleting one room targets that group's building
    // even after another building was chosen. An unknown group keeps the previous value.
    const QString building = GroupSetup::groupBuilding(m_s, m_selectedGroup);
    if (!building.isEmpty())
        m_groupBuilding = building;
    DelGroupRoomNo->setEnabled(true);
}

void GroupTab::clearSelection()
{
    m_selectedGroup.clear();
    m_selectedGroupRoom.clear();
}

void GroupTab::deleteClicked()
{
    // Without a clicked group nothing is deleted, and Msg40 is shown.
    if (m_selectedGroup.isEmpty()) {
        ui::Hint::show(m_s, GroupSetup::nothingChosen(), this);
        return;
    }
    const Outcome question = GroupSetup::deleteQuestion(m_selectedGroup, m_selectedGroupRoom);
    // Cancel drops both the selection and the remembered building.
    if (!ui::Hint::askText(m_s.outcomeText(question), this, ui::Buttons::OkCancel)) {
        clearSelection();
        m_groupBuilding.clear();
        return;
    }
    // With no room chosen, the group is deleted by name alone, in every building.
    if (m_selectedGroupRoom.isEmpty())
        GroupSetup::deleteGroup(m_s, m_selectedGroup);
    else
        GroupSetup::deleteGroupRoom(m_s, m_groupBuilding, m_selectedGroup, m_selectedGroupRoom);
    rebuildTree();
    // The grid is refreshed for the selected floor when one is chosen, and otherwise for the whole
    // building.
    if (ComboBox3->currentIndex() >= 0)
        floorChosen();
    else
        showOffered(GroupSetup::offeredRooms(m_s, ComboBox2->currentText()));
    reloadGroupNames();
    clearSelection();
    DelGroupRoomNo->setEnabled(false);
}

void GroupTab::saveClicked()
{
    SaveGroupRequest req;
    req.building = ComboBox2->currentText();
    // The typed text is sent unchanged; saveGroup trims it and decides whether it names an
    // existing group.
    req.name = ComboBox8->currentText();
    for (int i = 0; i < ListView_Group->count(); ++i)
        req.rooms << ListView_Group->item(i)->text();
    const Result<SaveGroupReport> r = GroupSetup::saveGroup(m_s, req);
    if (!r) {
        ui::Hint::show(m_s, r.failure(), this);
        // Focus returns to the name box, where an empty or taken name can be corrected.
        ComboBox8->setFocus();
        return;
    }
    // With no picks, saveGroup returns an empty report and nothing is refreshed.
    if (req.rooms.isEmpty())
        return;
    clearPicks();
    reloadGroupNames();
    // The tree and the name list are reloaded so that a new group shows with its stored name, e.g.
    // Lobby(7).
    rebuildTree();
}
