/*
 * Builds the location picker: a building grid above a grid of rooms, floors or groups, with layout
 * and behaviour set by the PickerMode. A building click makes that building the session's
 * building, then either appends it (StaffBuilding) or fills the lower grid from
 * LocationPicker::lowerList. A double click below either writes a room to the caller's field or
 * the session, or appends a floor or group. Appends go through LocationPicker::appendTo on
 * m_entries and are mirrored into the caller's list widget. setTargetList must therefore come
 * before any picking.
 */
#include "setup/show_data_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "setup/setup_grid_widget.h"
#include "ui/hint.h"

namespace {

QList<QStringList> oneColumn(const QStringList &items)
{
    QList<QStringList> rows;
    for (const QString &i : items)
        rows << QStringList{i};
    return rows;
}

}  // namespace

TFmShowData::TFmShowData(Session &s, PickerMode mode, QWidget *parent) : QDialog(parent), m_s(s), m_mode(mode)
{
    setObjectName(QStringLiteral("TFmShowData"));
    setWindowTitle(s.text(QStringLiteral("label"), QStringLiteral("lb38")));
    DBGrid1 = setupui::grid(this, QStringLiteral("DBGrid1"), {s.text(QStringLiteral("label"), QStringLiteral("lb0"))});
    // The lower header's catalogue key follows the mode: lb10 for floors, lb36 for groups, lb1 for
    // every other mode.
    const char *lowerKey = mode == PickerMode::StaffFloor ? "lb10" : mode == PickerMode::StaffGroup ? "lb36" : "lb1";
    DBGrid2 = setupui::grid(this, QStringLiteral("DBGrid2"),
                            {s.text(QStringLiteral("label"), QString::fromLatin1(lowerKey))});
    CheckBox15 = new QCheckBox(s.text(QStringLiteral("CheckBox"), QStringLiteral("CheckBox15")), this);
    CheckBox15->setObjectName(QStringLiteral("CheckBox15"));
    // The auto-close box starts from the stored setting and writes each click back to it.
    CheckBox15->setChecked(LocationPicker::autoClose(s));
    CheckBox15->setVisible(LocationPicker::showsAutoClose(mode));

    auto *v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addWidget(DBGrid2, 2);
    v->addWidget(CheckBox15);
    resize(320, 420);

    ui::guarded(this, [&] { setupui::setRows(DBGrid1, oneColumn(LocationPicker::buildings(s))); });
    // Modes without a building grid show every group in the lower grid at once, so no building
    // click is needed.
    if (!LocationPicker::showsBuildings(mode)) {
        DBGrid1->hide();
        ui::guarded(this, [&] { showLower(LocationPicker::allGroups(s)); });
    }
    if (!LocationPicker::showsLowerGrid(mode)) {
        // Only the building grid: the window is as high as the grid and a margin.
        DBGrid2->hide();
        // Example: a grid hint of 200 pixels gives a 235-pixel window, keeping the 320-pixel
        // width.
        resize(width(), DBGrid1->sizeHint().height() + 35);
    }

    connect(DBGrid1, &QTableWidget::cellClicked, this,
            [this](int row, int) { ui::guarded(this, [&] { buildingClicked(row); }); });
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { ui::guarded(this, [&] { lowerDoubleClicked(row); }); });
    connect(CheckBox15, &QCheckBox::clicked, this, [this](bool on) { LocationPicker::setAutoClose(m_s, on); });
}

void TFmShowData::setTargetList(QListWidget *list)
{
    m_list = list;
    m_entries.clear();
    // m_entries starts as a copy of the list's texts, so appendTo judges new picks against what
    // the caller already has. A null list leaves it empty.
    for (int i = 0; list && i < list->count(); ++i)
        m_entries << list->item(i)->text();
}

void TFmShowData::showLower(const QStringList &items) { setupui::setRows(DBGrid2, oneColumn(items)); }

bool TFmShowData::append(const QString &text)
{
    // appendTo can succeed without adding anything. Comparing sizes decides whether the list
    // widget and entryAdded follow.
    const qsizetype before = m_entries.size();
    const Outcome o = LocationPicker::appendTo(m_entries, text);
    // A refused append shows the outcome's hint and returns false, which keeps the window open in
    // lowerDoubleClicked.
    if (!o.ok) {
        ui::Hint::show(m_s, o, this);
        return false;
    }
    if (m_entries.size() > before) {
        if (m_list)
            m_list->addItem(text);
        emit entryAdded(text);
    }
    return true;
}

void TFmShowData::buildingClicked(int row)
{
    const QString building = setupui::cell(DBGrid1, row, 0);
    if (building.isEmpty())
        return;
    LocationPicker::chooseBuilding(m_s, building);
    // In StaffBuilding mode the building itself is the entry, and the lower grid stays as it was.
    if (m_mode == PickerMode::StaffBuilding)
        append(building);
    else
        showLower(LocationPicker::lowerList(m_s, m_mode, building));
}

void TFmShowData::lowerDoubleClicked(int row)
{
    const QString text = setupui::cell(DBGrid2, row, 0);
    if (text.isEmpty())
        return;
    switch (m_mode) {
    case PickerMode::StaffRoom:
    case PickerMode::FunctionRoom:
        if (m_roomField)
            m_roomField->setText(text);
        emit roomChosen(text);
        accept();
        break;
    case PickerMode::BleRoom:
        LocationPicker::chooseRoom(m_s, text);
        emit roomChosen(text);
        accept();
        break;
    // Floors close the window only when the append succeeded and auto-close is checked. Otherwise
    // the user can keep picking.
    case PickerMode::StaffFloor:
        if (append(text) && CheckBox15->isChecked())
            accept();
        break;
    case PickerMode::StaffGroup:
        if (append(text)) {
            // The group becomes the session's choice only after it was accepted into the list.
            LocationPicker::chooseGroup(m_s, text);
            if (CheckBox15->isChecked())
                accept();
        }
        break;
    // The lower grid is not filled in this mode, so a double click does nothing.
    case PickerMode::StaffBuilding:
        break;
    }
}
