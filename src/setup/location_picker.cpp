/*
 * Reads the lists that the location and building pickers show from the database, applies the rule
 * for the lists a picker appends to, keeps the auto-close choice in the settings, and stores
 * picked buildings, groups and rooms in the session. The functions hold no state of their own;
 * whatever they keep goes to the session or its settings.
 */
#include "setup/location_picker.h"

#include "app/session.h"
#include "setup/group_setup.h"

namespace LocationPicker {

QStringList buildings(const Session &s) { return s.dm.buildingNames(); }

QStringList allGroups(const Session &s)
{
    // GROUP BY leaves one entry per group name however many rows carry it, and sorting by length
    // first puts "G2" before "G10".
    return s.dm.LoadComboBoxData(
        QStringLiteral("SELECT group_name FROM groups GROUP BY group_name ORDER BY length(group_name),group_name"), {},
        QStringLiteral("group_name"));
}

QStringList lowerList(const Session &s, PickerMode mode, const QString &building)
{
    switch (mode) {
    case PickerMode::StaffRoom:
    case PickerMode::FunctionRoom:
    case PickerMode::BleRoom:
        return s.dm.LoadComboBoxData(
            QStringLiteral("SELECT room_name FROM room WHERE building_name=? ORDER BY length(room_name),room_name"),
            {building}, QStringLiteral("room_name"));
    case PickerMode::StaffFloor:
        return s.dm.LoadComboBoxData(
            QStringLiteral("SELECT floor_name FROM floor WHERE building_name=? ORDER BY length(floor_name),floor_name"),
            {building}, QStringLiteral("floor_name"));
    case PickerMode::StaffGroup:
        return s.dm.LoadComboBoxData(QStringLiteral("SELECT group_name FROM groups WHERE building_name=? GROUP BY "
                                                    "group_name ORDER BY length(group_name),group_name"),
                                     {building}, QStringLiteral("group_name"));
    case PickerMode::StaffBuilding:
        // Mode 2 falls through to the empty list, so its lower grid stays blank.
        break;
    }
    return {};
}

Outcome appendTo(QStringList &list, const QString &text)
{
    // The size check comes first, so a full list refuses even empty or already listed text; with
    // kListLimit 8 the ninth distinct entry gets Msg39 with the suffix "[8]".
    if (list.size() >= kListLimit)
        return Outcome::warning(QStringLiteral("Msg39")).withSuffix(QStringLiteral("[%1]").arg(kListLimit));
    // Empty text and duplicates are dropped without a message and still count as success.
    if (!text.isEmpty() && !list.contains(text))
        list.append(text);
    return Outcome::success();
}

// Anything but 1 reads as off, a missing key included, since it converts to 0.
bool autoClose(const Session &s) { return s.settings.value(QStringLiteral("AutoCloseShowData")).toInt() == 1; }

void setAutoClose(Session &s, bool on)
{
    s.settings.setValue(QStringLiteral("AutoCloseShowData"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void chooseBuilding(Session &s, const QString &building) { s.currentBuilding = building; }

QString chooseGroup(Session &s, const QString &group)
{
    // The building is looked up from the group, so later reads of the current building follow the
    // group choice.
    s.currentBuilding = GroupSetup::groupBuilding(s, group);
    return s.currentBuilding;
}

void chooseRoom(Session &s, const QString &room) { s.chosenRoom = room; }

}  // namespace LocationPicker
