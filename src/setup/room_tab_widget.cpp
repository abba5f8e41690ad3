/*
 * Builds the room tab: a form for adding rooms on the left, and on the right the room grid,
 * filtered by building and floor and showing that building's stored address. The tab browses until
 * the add button enables the form. From then until a save succeeds it is adding, and adding()
 * reads that from the save button's enabled state. While adding, an event filter runs RoomSetup's
 * checks as the operator leaves a field and sends focus back on failure. Saving hands an
 * AddRoomsRequest to RoomSetup::addRooms and reloads the combos and grid. m_rows mirrors the grid,
 * so a clicked row maps back to its RoomRow.
 */
#include "setup/room_tab_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "setup/room_type_window.h"
#include "setup/setup_grid_widget.h"
#include "ui/captions.h"
#include "ui/hint.h"
#include "ui/named.h"

namespace {

using ui::named;

// namedLabel gives its labels only an object name, so their text comes solely from this table
// through ui::applyCaptions.
const ui::Caption kCaptions[] = {
    {"lb0", "label", "lb0"},
    {"lb10_1", "label", "lb10"},
    {"CheckBox10", "CheckBox", "CheckBox10"},
    {"lb32", "label", "lb1"},
    {"lb7", "label", "lb7"},
    {"lb8", "label", "lb8"},
    {"lb9", "label", "lb9"},
    {"bitbtn8", "bitbtn", "bitbtn8"},
    {"bitbtn9", "bitbtn", "bitbtn9"},
    {"bitbtn10", "bitbtn", "bitbtn10"},
    {"DelRoomNo", "bitbtn", "bitbtn16"},
    {"lb0_2", "label", "lb0"},
    {"lb10_2", "label", "lb10"},
    {"btnBuildingNo", "label", "BuildingNo"},
};

QLabel *namedLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

RoomTab::RoomTab(Session &s, QWidget *parent) : QWidget(parent), m_s(s)
{
    ComboBox5 = named(new QComboBox(this), "ComboBox5");
    // Editable so a new building can be typed. NoInsert keeps typed names out of the list, and the
    // name is read with currentText.
    ComboBox5->setEditable(true);
    ComboBox5->setInsertPolicy(QComboBox::NoInsert);
    Edit20 = named(new QLineEdit(this), "Edit20");
    CheckBox10 = named(new QCheckBox(this), "CheckBox10");
    // Checked at start, so the floor is taken from the room number until the operator unticks it.
    CheckBox10->setChecked(true);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit3 = named(new QLineEdit(this), "Edit3");
    // Room numbers are digits only, at most five.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), this);
    // The pattern also accepts empty text, so the fields can be cleared. RoomSetup checks the same
    // five-digit limit again.
    Edit2->setValidator(digits);
    Edit3->setValidator(digits);
    ComboBox1 = named(new QComboBox(this), "ComboBox1");  // chosen from the list only
    btnModifyRoom = named(new QPushButton(QStringLiteral("..."), this), "btnModifyRoom");
    btnModifyRoom->setMaximumWidth(32);

    GroupBox1 = named(new QGroupBox(this), "GroupBox1");
    auto *subLayout = new QHBoxLayout(GroupBox1);
    // Each button passes its own letter, so m_subroomLetter follows the last click.
    for (const char *letter : {"A", "B", "C", "D"}) {
        auto *b = new QRadioButton(QString::fromLatin1(letter), GroupBox1);
        b->setObjectName(QStringLiteral("RadioButton") + QString::fromLatin1(letter));
        const QString l = QString::fromLatin1(letter);
        connect(b, &QRadioButton::clicked, this, [this, l] { subroomClicked(l); });
        m_subroomButtons << b;
        subLayout->addWidget(b);
    }
    // Stays hidden until a clicked grid row carries a sub-room. Because saving reads this
    // visibility, a shown box makes the save require a letter and a single room.
    GroupBox1->hide();

    bitbtn8 = named(new QPushButton(this), "bitbtn8");
    bitbtn9 = named(new QPushButton(this), "bitbtn9");
    bitbtn10 = named(new QPushButton(this), "bitbtn10");

    // The column order of room, type and sub-room must match the cells built in showRooms.
    DBGrid_Room = setupui::grid(this, QStringLiteral("DBGrid_Room"),
                                {s.text(QStringLiteral("label"), QStringLiteral("lb1")),
                                 s.text(QStringLiteral("label"), QStringLiteral("lb9")),
                                 s.text(QStringLiteral("label"), QStringLiteral("lb33"))});
    DelRoomNo = new QAction(this);
    DelRoomNo->setObjectName(QStringLiteral("DelRoomNo"));
    DBGrid_Room->addAction(DelRoomNo);
    // The floor or building delete is reached only through the grid's context menu.
    DBGrid_Room->setContextMenuPolicy(Qt::ActionsContextMenu);

    ComboBox6 = named(new QComboBox(this), "ComboBox6");
    ComboBox7 = named(new QComboBox(this), "ComboBox7");
    edtBuildingInHardset = named(new QLineEdit(this), "edtBuildingInHardset");
    edtBuildingInHardset->setReadOnly(true);

    // Layout: the fields of a new room on the left, the grid with its filters on the right.
    auto *fields = new QGridLayout;
    int row = 0;
    fields->addWidget(namedLabel(this, "lb0"), row, 0);
    fields->addWidget(ComboBox5, row++, 1, 1, 3);
    fields->addWidget(namedLabel(this, "lb10_1"), row, 0);
    fields->addWidget(Edit20, row, 1);
    fields->addWidget(CheckBox10, row++, 2, 1, 2);
    fields->addWidget(namedLabel(this, "lb32"), row++, 0, 1, 4);
    fields->addWidget(namedLabel(this, "lb7"), row, 0);
    fields->addWidget(Edit2, row, 1);
    fields->addWidget(namedLabel(this, "lb8"), row, 2);
    fields->addWidget(Edit3, row++, 3);
    fields->addWidget(namedLabel(this, "lb9"), row, 0);
    fields->addWidget(ComboBox1, row, 1, 1, 2);
    fields->addWidget(btnModifyRoom, row++, 3);
    fields->addWidget(GroupBox1, row++, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bitbtn8);
    buttons->addWidget(bitbtn9);
    buttons->addWidget(bitbtn10);
    fields->addLayout(buttons, row++, 0, 1, 4);
    fields->setRowStretch(row, 1);

    auto *filters = new QGridLayout;
    filters->addWidget(namedLabel(this, "lb0_2"), 0, 0);
    filters->addWidget(ComboBox6, 0, 1);
    filters->addWidget(namedLabel(this, "lb10_2"), 0, 2);
    filters->addWidget(ComboBox7, 0, 3);
    filters->addWidget(namedLabel(this, "btnBuildingNo"), 1, 0);
    filters->addWidget(edtBuildingInHardset, 1, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(DBGrid_Room, 1);
    right->addLayout(filters);

    auto *main = new QHBoxLayout(this);
    main->addLayout(fields, 2);
    main->addLayout(right, 3);

    ui::applyCaptions(this, s, kCaptions);

    // Browsing until the add button is pressed.
    for (QWidget *w :
         std::initializer_list<QWidget *>{ComboBox5, Edit20, Edit2, Edit3, ComboBox1, CheckBox10, bitbtn9, bitbtn10})
        w->setEnabled(false);

    // Wraps a handler so it runs through ui::guarded with this tab. The checkbox and grid-click
    // handlers are connected without it.
    const auto guard = [this](auto f) { return [this, f] { ui::guarded(this, f); }; };
    connect(bitbtn8, &QPushButton::clicked, this, guard([this] { addClicked(); }));
    connect(bitbtn9, &QPushButton::clicked, this, guard([this] { deleteRoomClicked(); }));
    connect(bitbtn10, &QPushButton::clicked, this, guard([this] { saveClicked(); }));
    connect(DelRoomNo, &QAction::triggered, this, guard([this] { deleteFloorClicked(); }));
    connect(CheckBox10, &QCheckBox::clicked, this, [this] { floorFromNumberClicked(); });
    connect(btnModifyRoom, &QPushButton::clicked, this, guard([this] { modifyRoomTypes(); }));
    connect(ComboBox6, &QComboBox::activated, this, guard([this] { applyBuildingFilter(); }));
    connect(ComboBox7, &QComboBox::activated, this, guard([this] { applyFloorFilter(); }));
    connect(DBGrid_Room, &QTableWidget::cellClicked, this, [this](int r, int) { roomClicked(r); });
    // Enter moves on to the next field.
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { Edit3->setFocus(); });
    connect(Edit3, &QLineEdit::returnPressed, this, [this] { ComboBox1->setFocus(); });
    // Focus leaving any of these four fields triggers the checks in leaving().
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox5, Edit20, Edit2, Edit3})
        w->installEventFilter(this);
}

// The combos are filled before the first building is chosen, and applyBuildingFilter then fills
// the grid, the address and the floor list from that choice.
void RoomTab::load()
{
    reloadRoomTypes();
    reloadBuildings();
    if (ComboBox6->count() > 0)
        ComboBox6->setCurrentIndex(0);
    applyBuildingFilter();
}

void RoomTab::reloadRoomTypes() { setupui::fill(ComboBox1, RoomSetup::roomTypeChoices(m_s), true); }

bool RoomTab::hasRooms() const { return !m_rows.isEmpty(); }

// bitbtn10 is enabled only between addClicked and a save that ends adding.
bool RoomTab::adding() const { return bitbtn10->isEnabled(); }

void RoomTab::reloadBuildings()
{
    const QStringList names = RoomSetup::buildings(m_s);
    setupui::fill(ComboBox5, names, true);
    setupui::fill(ComboBox6, names, true);
}

void RoomTab::applyBuildingFilter()
{
    const QString building = ComboBox6->currentText();
    edtBuildingInHardset->setText(RoomSetup::buildingAddress(m_s, building));
    // An empty building shows an empty grid rather than every room, which RoomSetup::rooms would
    // return for an empty name.
    showRooms(building.isEmpty() ? QList<RoomRow>() : RoomSetup::rooms(m_s, building));
    setupui::fill(ComboBox7, RoomSetup::floors(m_s, building));
}

void RoomTab::applyFloorFilter()
{
    // With no floor chosen this shows the whole building; with no building it shows every room.
    showRooms(RoomSetup::rooms(m_s, ComboBox6->currentText(), ComboBox7->currentText()));
}

void RoomTab::showRooms(const QList<RoomRow> &rows)
{
    // Kept parallel to the grid rows, so a row index clicked later maps to the same RoomRow.
    m_rows = rows;
    QList<QStringList> cells;
    QStringList ids;
    for (const RoomRow &r : rows) {
        cells << QStringList{r.room, r.roomType, r.subroom};
        ids << r.id;
    }
    setupui::setRows(DBGrid_Room, cells, ids);
    DelRoomNo->setEnabled(!rows.isEmpty());
}

void RoomTab::roomClicked(int row)
{
    // Cleared first, so a click outside m_rows leaves no room selected for deletion.
    m_selectedId.clear();
    m_subroomLetter.clear();
    if (row < 0 || row >= m_rows.size())
        return;
    const RoomRow &r = m_rows.at(row);
    m_selectedId = r.id;
    ComboBox5->setEditText(r.building);
    Edit20->setText(r.floor);
    Edit2->setText(r.room);
    // findText gives -1 when the type is no longer offered, which clears the chooser.
    ComboBox1->setCurrentIndex(ComboBox1->findText(r.roomType));
    m_subroomLetter = r.subroom;
    if (r.room.isEmpty())
        return;
    if (m_subroomLetter.isEmpty()) {
        GroupBox1->hide();
    } else {
        GroupBox1->show();
        // The buttons show the stored letter but stay disabled until addClicked.
        for (QRadioButton *b : m_subroomButtons) {
            b->setChecked(b->text() == m_subroomLetter);
            b->setEnabled(false);
        }
    }
    // Only a row with a room name enables the single-room delete.
    bitbtn9->setEnabled(true);
}

void RoomTab::addClicked()
{
    bitbtn10->setEnabled(true);
    CheckBox10->setEnabled(true);
    // The floor can be typed only while the from-number box is unticked.
    Edit20->setEnabled(!CheckBox10->isChecked());
    for (QLineEdit *e : {Edit2, Edit3}) {
        e->setEnabled(true);
        e->clear();
    }
    ComboBox1->setEnabled(true);
    ComboBox5->setEnabled(true);
    ComboBox5->setFocus();
    for (QRadioButton *b : m_subroomButtons)
        b->setEnabled(true);
    bitbtn8->setEnabled(false);
}

void RoomTab::floorFromNumberClicked()
{
    if (CheckBox10->isChecked()) {
        Edit20->setEnabled(false);
        // Cleared so that the floor derived from the number replaces any typed one.
        Edit20->clear();
    } else {
        Edit20->setEnabled(true);
        Edit20->setFocus();
    }
}

void RoomTab::subroomClicked(const QString &letter) { m_subroomLetter = letter; }

void RoomTab::clearSubroomButtons()
{
    for (QRadioButton *b : m_subroomButtons) {
        // An auto-exclusive radio button cannot be unchecked while it is the checked one, so
        // exclusivity is lifted for the reset.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

bool RoomTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Focus taken by a message box or a menu is not the operator leaving the field.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            ui::guarded(this, [&] { leaving(qobject_cast<QWidget *>(watched)); });
    }
    // The event is never consumed, so the field still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}

void RoomTab::refocus(QWidget *field)
{
    // Set while focus moves, so that the focus-out this move raises on another watched field is
    // not checked again.
    m_refocusing = true;
    field->setFocus();
    m_refocusing = false;
}

void RoomTab::leaving(QWidget *field)
{
    // Checks run only while adding; while browsing, fields are left without any message.
    if (!adding() || m_refocusing || !field)
        return;
    if (field == ComboBox5) {
        if (Outcome o = RoomSetup::checkBuilding(ComboBox5->currentText()); !o.ok) {
            ui::Hint::show(m_s, o, this);
            refocus(ComboBox5);
        }
        return;
    }
    if (field == Edit20) {
        if (Outcome o = RoomSetup::checkFloor(Edit20->text()); Edit20->isEnabled() && !o.ok) {
            ui::Hint::show(m_s, o, this);
            // Focus goes to the checkbox, so the operator can tick it and take the floor from the
            // number instead.
            refocus(CheckBox10);
        }
        return;
    }
    // Edit2 or Edit3: the floor follows the number, and the range must lie on one floor.
    const bool fromNumber = !Edit20->isEnabled();
    // A hand-typed floor with no first number yet is not checked.
    if (!fromNumber && Edit2->text().trimmed().isEmpty())
        return;
    const Result<QString> r = RoomSetup::checkRange(Edit2->text(), Edit3->text(), fromNumber);
    // The floor field is filled even when the range fails, and shows the floor of the first
    // number.
    if (fromNumber && CheckBox10->isChecked())
        Edit20->setText(RoomSetup::floorFromNumber(Edit2->text()));
    if (!r) {
        ui::Hint::show(m_s, r.failure(), this);
        // Msg9 concerns the first number, so focus returns there; Msg10 and Msg11 concern the
        // last.
        refocus(r.failure().key == QLatin1String("Msg9") ? Edit2 : Edit3);
    }
}

void RoomTab::saveClicked()
{
    AddRoomsRequest req;
    req.building = ComboBox5->currentText();
    req.floor = Edit20->text();
    req.floorFromNumber = CheckBox10->isChecked();
    req.first = Edit2->text();
    req.last = Edit3->text();
    req.roomType = ComboBox1->currentText();
    // The sub-room is sent only while its buttons are visible, which roomClicked decides.
    req.subroomShown = !GroupBox1->isHidden();
    req.subroom = m_subroomLetter;
    const Result<AddRoomsReport> r = RoomSetup::addRooms(m_s, req);
    if (!r) {
        ui::Hint::show(m_s, r.failure(), this);
        const QString key = r.failure().key;
        // Only keys tied to one field move focus. Msg8, Msg12, Msg13 and Msg14 leave it where it
        // is.
        if (key == QLatin1String("Msg7"))
            ComboBox5->setFocus();
        else if (key == QLatin1String("Msg9"))
            Edit2->setFocus();
        else if (key == QLatin1String("Msg10") || key == QLatin1String("Msg11"))
            Edit3->setFocus();
        return;
    }
    Edit20->setText(r->floor);
    if (!r->notice.ok) {
        // The rooms are stored but the building has no address: the tab stays in adding.
        ui::Hint::show(m_s, r->notice, this);
        return;
    }
    // Only these four are disabled here; Edit20, CheckBox10 and the sub-room buttons keep their
    // state.
    for (QWidget *w : std::initializer_list<QWidget *>{Edit2, Edit3, ComboBox1, ComboBox5})
        w->setEnabled(false);
    const QString building = req.building.trimmed();
    reloadBuildings();
    // The saved building becomes the filter so the new rooms are shown, matched by its trimmed
    // name as stored.
    ComboBox6->setCurrentIndex(ComboBox6->findText(building));
    applyBuildingFilter();
    if (!r->stored.isEmpty()) {
        // Each row matching the last stored number is selected in turn, so the last match stays
        // selected.
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).room == r->stored.last())
                DBGrid_Room->selectRow(i);
    }
    bitbtn8->setEnabled(true);
    bitbtn10->setEnabled(false);
    if (!GroupBox1->isHidden()) {
        m_subroomLetter.clear();
        clearSubroomButtons();
    }
    // Listeners are told only when a building row was created, not when rooms join an existing
    // building.
    if (r->buildingAdded)
        emit buildingsChanged();
}

void RoomTab::deleteRoomClicked()
{
    // A room must have been clicked in the grid first.
    if (m_selectedId.isEmpty())
        return;
    if (!ui::Hint::ask(m_s, QStringLiteral("Msg15"), this, ui::Buttons::YesNo))
        return;
    RoomSetup::deleteRoom(m_s, m_selectedId);
    m_selectedId.clear();
    // A chosen floor keeps the grid limited to that floor after the delete.
    if (ComboBox7->currentIndex() >= 0)
        applyFloorFilter();
    else
        showRooms(RoomSetup::rooms(m_s, ComboBox6->currentText()));
    ComboBox5->setEditText(QString());
    Edit20->clear();
    Edit2->clear();
    ComboBox1->setCurrentIndex(-1);
    clearSubroomButtons();
    bitbtn9->setEnabled(false);
}

void RoomTab::deleteFloorClicked()
{
    const QString building = ComboBox6->currentText();
    const QString floor = ComboBox7->currentText();
    // With no building filter there is nothing to delete.
    if (building.isEmpty())
        return;
    if (!ui::Hint::askText(m_s.msg(QStringLiteral("Msg27")) + QLatin1Char('?'), this, ui::Buttons::YesNo))
        return;
    // With no floor chosen the whole building goes, so the flag stays true. With a floor,
    // deleteFloor reports whether that was the building's last.
    bool buildingGone = true;
    if (!floor.isEmpty())
        buildingGone = RoomSetup::deleteFloor(m_s, building, floor);
    else
        RoomSetup::deleteBuilding(m_s, building);
    reloadBuildings();
    // A building that is gone leaves the filters, the grid and the address empty, and listeners
    // are told.
    if (buildingGone) {
        ComboBox6->setCurrentIndex(-1);
        ComboBox7->clear();
        showRooms({});
        edtBuildingInHardset->clear();
        emit buildingsChanged();
    } else {
        ComboBox6->setCurrentIndex(ComboBox6->findText(building));
        applyBuildingFilter();
    }
    m_selectedId.clear();
    bitbtn9->setEnabled(false);
}

void RoomTab::modifyRoomTypes()
{
    TFrmModifyRoomType dialog(m_s, this);
    dialog.exec();
    // Reloaded after the dialog closes, so added, renamed or removed types show in the chooser.
    reloadRoomTypes();
}
