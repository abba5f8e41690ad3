#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/outcome.h"

class Session;

// One row of the room grid.
struct RoomRow {
    QString id;
    QString building;
    QString floor;
    QString room;
    QString subroom;
    QString roomAddr;
    QString roomType;
    QString roomTypeA;
    QString assignGroup;  // False, or Temp while the group tab holds it
};

// What the room tab holds when its save button is pressed.
struct AddRoomsRequest {
    QString building;             // ComboBox5
    QString floor;                // Edit20; only read when the floor is typed
    bool floorFromNumber = true;  // CheckBox10
    QString first;                // Edit2
    QString last;                 // Edit3, empty for a single room
    QString roomType;             // ComboBox1
    bool subroomShown = false;    // GroupBox1 visible
    QString subroom;              // A to D while the sub-room buttons are shown
};

struct AddRoomsReport {
    QString floor;               // the floor the rooms went to
    QStringList stored;          // room numbers inserted, in order
    QStringList skipped;         // numbers whose address was already taken on that floor
    bool buildingAdded = false;  // a building row was created
    bool floorAdded = false;
    // MsgNoZ when the building could not be given an address: the rooms are stored, the building
    // and floor rows are not.
    Outcome notice = Outcome::success();
};

// Buildings, floors and rooms of the hotel, and the room types offered for them.
namespace RoomSetup {

// The floor a room number lies on: 3 digits -> the first, 4 -> the first two, 5 -> the second and
// third. Empty for any other length.
QString floorFromNumber(const QString &roomNumber);
// Floor name to lock address: the number modulo 256, decimal. Empty when the name is no number.
QString floorAddress(const QString &floorName);

// Checks made while the fields are left; they return the floor the number gives (when taken from
// the number) or the message that stops the operator.
Outcome checkBuilding(const QString &building);
Outcome checkFloor(const QString &floor);
Result<QString> checkRange(const QString &first, const QString &last, bool floorFromNumber);

// Room types for the chooser: the hotel's own, then the two built-in words of the catalogue.
QStringList roomTypeChoices(const Session &s);
// "0" for the plain built-in type word, "1" for every other.
QString roomTypeA(const Session &s, const QString &roomType);

// Stores the rooms of the request, then the building and floor when they are new.
Result<AddRoomsReport> addRooms(Session &s, const AddRoomsRequest &req);

// Deletes one room by its identifier; building and floor rows stay. Returns the rows removed.
int deleteRoom(Session &s, const QString &id);
// Deletes a floor with its rooms, and the building too when that was its last floor. Returns
// whether the building went.
bool deleteFloor(Session &s, const QString &building, const QString &floor);
// Deletes a building with all its floors and rooms.
void deleteBuilding(Session &s, const QString &building);

// Grid contents: every room, the rooms of a building, or those of one floor.
QList<RoomRow> rooms(const Session &s, const QString &building = {}, const QString &floor = {});
QStringList buildings(const Session &s);
QStringList floors(const Session &s, const QString &building);
// The stored decimal address of a building (empty when unknown).
QString buildingAddress(const Session &s, const QString &building);
// A fresh room identifier no room holds yet.
QString newRoomId(Session &s);

}  // namespace RoomSetup

// The room-type list of the room-type dialog. Adding or renaming to an existing or empty text does
// nothing; each returns whether the list changed.
namespace RoomTypes {

QStringList list(const Session &s);
bool add(Session &s, const QString &type);
bool rename(Session &s, const QString &from, const QString &to);
bool remove(Session &s, const QString &type);

}  // namespace RoomTypes
