/*
 * Turns the room table into what the board shows: ordered room items with a picture and a floor
 * group, the vacant and occupied counts, and the summary line. load reads the rows and uses
 * pictureFor for each icon. summary formats the counts that load collected. info reads a single
 * room's guest fields and shows stored times in the desk's date pattern. The widget only draws the
 * Board that load returns.
 */
#include "app/room_board.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "app/session.h"
#include "core/date_pattern.h"
#include "core/errors.h"
#include "db/dm.h"

namespace RoomBoard {

QString Item::roomOfCaption(const QString &caption)
{
    const int br = caption.indexOf(QStringLiteral("\r\n"));
    // For example, "101\r\nSuite" gives "101", and a caption with no line break is returned whole.
    return br < 0 ? caption : caption.left(br);
}

int pictureFor(const QVariant &roomSta, const QString &lockId, bool showStatus)
{
    const bool hasLock = !lockId.trimmed().isEmpty();
    if (!showStatus)
        return hasLock ? kLockVacant : 0;
    // An empty or unreadable status reads as 0, which has no picture.
    const int sta = roomSta.isNull() ? 0 : roomSta.toString().trimmed().toInt();
    if (hasLock)
        return sta == 2 ? kLockOccupied : kLockVacant;
    // A room without a lock gets the picture room_sta − 1. For example, status 3 gives picture 2,
    // and status 0 gives −1, which is kNoPicture. Status 11 would give 10, a lock picture, so
    // anything from 10 up is also refused.
    const int icon = sta - 1;
    return icon >= 0 && icon < kLockVacant ? icon : kNoPicture;
}

Board load(const TDm &dm, const QString &building, const QString &floor, bool showStatus)
{
    Board b;
    try {
        QSqlQuery q = floor.isEmpty()
                          ? dm.exec(QStringLiteral("SELECT * FROM room WHERE building_name=? "
                                                   "ORDER BY length(room_name),room_name"),
                                    {building})
                          : dm.exec(QStringLiteral("SELECT * FROM room WHERE (building_name=?) AND (floor_name=?) "
                                                   "ORDER BY length(room_name),room_name"),
                                    {building, floor});
        // group starts at −1 so that the first row always opens group 0.
        int group = -1;
        QString lastFloor;
        const QSqlRecord rec = q.record();
        const int cName = rec.indexOf(QStringLiteral("room_name"));
        const int cType = rec.indexOf(QStringLiteral("roomtype"));
        const int cFloor = rec.indexOf(QStringLiteral("floor_name"));
        const int cSta = rec.indexOf(QStringLiteral("room_sta"));
        // indexOf returns −1 for a column the table lacks, so such a room gets an empty lockId.
        const int cLock = rec.indexOf(QStringLiteral("lockId"));  // missing before the lock upgrade
        while (q.next()) {
            Item it;
            it.roomName = q.value(cName).toString();
            it.roomType = q.value(cType).toString();
            it.floorName = q.value(cFloor).toString();
            it.lockId = cLock >= 0 ? q.value(cLock).toString().trimmed() : QString();
            const QVariant sta = q.value(cSta);
            it.roomSta = sta.toString().trimmed().toInt();
            it.icon = pictureFor(sta, it.lockId, showStatus);
            // Groups follow board order, not the floor name. With rooms 101 on F1, 201 on F2 and
            // 1001 on F1, ordering by name length gives groups 0, 1 and 2, so F1 appears twice.
            if (group < 0 || it.floorName != lastFloor) {
                ++group;
                lastFloor = it.floorName;
            }
            it.group = group;
            // Only status 1 counts as vacant. Every other value counts as occupied, including 0
            // from an empty or unreadable field.
            if (it.roomSta == 1)
                ++b.vacant;
            else
                ++b.occupied;
            b.items.append(it);
        }
    } catch (const CommandError &e) {
        b.error = e.message();
    }
    return b;
}

QString summary(const Session &s, const Board &b)
{
    const QString gap = QStringLiteral("   ");
    // For example, 12 rooms with 5 occupied and 7 vacant read MsgFJS text + "12", three blanks,
    // MsgRZ text + "5", three blanks, MsgKF text + "7".
    return s.msg(QStringLiteral("MsgFJS")) + QString::number(b.total()) + gap + s.msg(QStringLiteral("MsgRZ")) +
           QString::number(b.occupied) + gap + s.msg(QStringLiteral("MsgKF")) + QString::number(b.vacant);
}

RoomInfo info(const Session &s, const QString &building, const QString &room)
{
    RoomInfo r;
    QSqlQuery q = s.dm.exec(QStringLiteral("SELECT * FROM room WHERE (building_name=?) AND (room_name=?)"),
                            {building, room});
    // If no room matches, found stays false and every text field stays empty.
    if (!q.next())
        return r;
    const auto shown = [&](const QString &col) {
        // Stored times are canonical; the desk reads them in its own date pattern.
        const QString v = q.value(col).toString();
        const QDateTime t = DatePattern::fromCanonical(v);
        // A value that does not parse as a canonical time is shown as stored.
        return t.isValid() ? DatePattern::format(t, s.settings.datePattern() + QStringLiteral(" hh:nn:ss")) : v;
    };
    r.found = true;
    r.roomName = q.value(QStringLiteral("room_name")).toString();
    r.roomType = q.value(QStringLiteral("roomtype")).toString();
    r.userName = q.value(QStringLiteral("UserName")).toString();
    r.userId = q.value(QStringLiteral("UserId")).toString();
    r.checkIn = shown(QStringLiteral("CheckIn"));
    r.checkOut = shown(QStringLiteral("CheckOut"));
    return r;
}

}  // namespace RoomBoard
