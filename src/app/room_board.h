#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Session;
class TDm;

// What the room board shows for one building or floor: which rooms, in which order, with which
// picture, and the summary line. The window only draws it.
namespace RoomBoard {

// Picture numbers of the board: 0 vacant, 1 occupied (room_sta - 1 in general), 10 and 11 a room
// with a Bluetooth lock, vacant or occupied; -1 no picture.
constexpr int kNoPicture = -1;
constexpr int kLockVacant = 10;
constexpr int kLockOccupied = 11;
constexpr int kPictureCount = 12;

struct Item {
    QString roomName;
    QString roomType;
    QString floorName;
    QString lockId;  // empty when the room has no Bluetooth lock
    int roomSta = 0;
    int icon = kNoPicture;
    int group = 0;   // a new group begins wherever the floor changes in board order

    // Room name, a line break, room type.
    QString caption() const { return roomName + QStringLiteral("\r\n") + roomType; }
    // The room part of a caption (the text up to the line break).
    static QString roomOfCaption(const QString &caption);
};

struct Board {
    QList<Item> items;
    int vacant = 0;    // room_sta = 1
    int occupied = 0;  // every other row
    int total() const { return static_cast<int>(items.size()); }
    QString error;     // set when reading stopped part-way; the rows read so far stay
};

// The icon rule.
int pictureFor(const QVariant &roomSta, const QString &lockId, bool showStatus);

// Rooms of `building`, of one floor when `floor` is not empty, ordered by the length of the name
// and then the name (so 2 comes before 10).
Board load(const TDm &dm, const QString &building, const QString &floor, bool showStatus);

// MsgFJS total, MsgRZ occupied, MsgKF vacant, three blanks between the parts.
QString summary(const Session &s, const Board &b);

// The fields the room information dialog shows.
struct RoomInfo {
    bool found = false;
    QString roomName, roomType, userName, userId, checkIn, checkOut;
};
RoomInfo info(const Session &s, const QString &building, const QString &room);

}  // namespace RoomBoard
