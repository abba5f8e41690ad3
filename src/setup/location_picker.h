#pragma once

#include <QString>
#include <QStringList>

#include "core/outcome.h"

class Session;

// What the location picker is opened for; the caller sets it before showing the picker.
enum class PickerMode {
    StaffRoom = 1,      // a room into the staff window's room field
    StaffBuilding = 2,  // buildings appended to the staff window's building list
    StaffFloor = 3,     // floors appended to the staff window's floor list
    StaffGroup = 4,     // groups appended to the staff window's group list
    FunctionRoom = 5,   // a room into the function-card window's room field
    BleRoom = 6,        // the chosen room of the Bluetooth single-bind command
};

// The data behind the location and building pickers, and the rules of the lists they fill.
namespace LocationPicker {

constexpr int kListLimit = 8;

inline bool showsBuildings(PickerMode m) { return m != PickerMode::StaffGroup; }
// Mode 2 keeps only the building grid.
inline bool showsLowerGrid(PickerMode m) { return m != PickerMode::StaffBuilding; }
inline bool showsAutoClose(PickerMode m) { return m == PickerMode::StaffFloor; }

QStringList buildings(const Session &s);
// Every group of the hotel (mode 4 opens with these).
QStringList allGroups(const Session &s);
// What the lower grid lists once `building` is clicked: rooms (modes 1, 5, 6), floors (mode 3),
// the building's groups (mode 4), nothing (mode 2).
QStringList lowerList(const Session &s, PickerMode mode, const QString &building);

// Adds `text` to a caller's list: refused with Msg39 "[8]" when the list is full, skipped (and
// still a success) when the list already holds it.
Outcome appendTo(QStringList &list, const QString &text);

// The picker's auto-close box, kept in the settings key AutoCloseShowData.
bool autoClose(const Session &s);
void setAutoClose(Session &s, bool on);

// Choices that outlive the pickers, kept in the session.
void chooseBuilding(Session &s, const QString &building);
// A group picked in mode 4: its building becomes the current building, which is returned.
QString chooseGroup(Session &s, const QString &group);
void chooseRoom(Session &s, const QString &room);

}  // namespace LocationPicker
