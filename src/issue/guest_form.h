#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/outcome.h"

// The rules of the guest card form that do not need a card: the room list built from the room
// board, nights and check-out date, the elevator floor choice.
namespace GuestForm {

// Entries of a room text: one room, or rooms each followed by "|".
QStringList roomEntries(const QString &roomText);
// The first room of a room text (up to the first "|").
QString firstRoom(const QString &roomText);

struct RoomList {
    QString text;        // what Edit1 holds
    QString firstFloor;  // floor of the first room
    bool multiRoom = false;
};

enum class AddRoom { Ignored, Set, Appended, OtherFloor };

// A room double-clicked on the board goes into the list. `floor` is that room's floor. Another
// floor in multi-room mode is refused (Msg20) and the list stays as it was.
AddRoom addRoom(RoomList &list, const QString &room, const QString &floor);

// Check-out date for a nights text: now + nights days; now for an empty text; nothing for a text
// that is not a number (the date then stays as it is).
std::optional<QDate> checkoutForNights(const QString &nights, const QDateTime &now);
// Nights for a check-out date chosen by the operator.
int nightsUntil(const QDate &checkout, const QDateTime &now);

// Elevator floors: the checked floors in the dialog's order. More than eight gives Msg49;
// otherwise the floors in ascending order.
Result<QList<int>> acceptElevatorFloors(const QList<int> &checked);
// The guest's own floor: the room text without its last two characters (1203 -> 12).
QString elevatorFloorHint(const QString &roomText);

}  // namespace GuestForm
