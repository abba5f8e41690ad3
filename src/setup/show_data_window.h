#pragma once

#include <QDialog>
#include <QStringList>

#include "setup/location_picker.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTableWidget;
class Session;

// The location picker: buildings above, their rooms, floors or groups below. The caller sets the
// mode and where the choice goes, then opens it (modally, or with show() for the function-card
// window):
//     TFmShowData picker(session, PickerMode::StaffFloor, this);
//     picker.setTargetList(ListBox2);      // modes 2, 3, 4: appended, at most 8, no duplicates
//     picker.exec();
//     TFmShowData picker(session, PickerMode::StaffRoom, this);
//     picker.setRoomField(Edit2);          // modes 1, 5: the room number goes there
// Mode 6 leaves the room in session.chosenRoom. Every building click sets session.currentBuilding;
// a group picked in mode 4 sets it to the group's building.
class TFmShowData : public QDialog {
    Q_OBJECT

public:
    TFmShowData(Session &s, PickerMode mode, QWidget *parent = nullptr);

    void setRoomField(QLineEdit *field) { m_roomField = field; }
    void setTargetList(QListWidget *list);
    PickerMode mode() const { return m_mode; }
    // The caller's list as it stands (also without a list widget).
    const QStringList &entries() const { return m_entries; }

signals:
    void roomChosen(const QString &room);
    void entryAdded(const QString &text);

private:
    void buildingClicked(int row);
    void lowerDoubleClicked(int row);
    bool append(const QString &text);
    void showLower(const QStringList &items);

    Session &m_s;
    PickerMode m_mode;
    QTableWidget *DBGrid1;  // buildings
    QTableWidget *DBGrid2;  // rooms, floors or groups
    QCheckBox *CheckBox15;
    QLineEdit *m_roomField = nullptr;
    QListWidget *m_list = nullptr;
    QStringList m_entries;
};
