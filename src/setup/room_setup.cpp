/*
 * Validates and stores the hotel's rooms, floors and buildings through Session::dm, and keeps the
 * room-type list. addRooms repeats the field checks the room tab runs as fields are left
 * (checkRange, floorFromNumber). It then inserts the rooms, the building and the floor in one
 * transaction, so a failed check stores nothing. Failures come back as message keys such as Msg7
 * to Msg14, which the caller maps to fields. Deletions cascade by hand from rooms to floors to
 * buildings, and the room-type functions touch T_RoomType alone.
 */
#include "setup/room_setup.h"

#include <QSet>
#include <QSqlQuery>

#include "app/session.h"
#include "settings/my_xml.h"

namespace {

// Empty text counts as no number, and only ASCII 0 to 9 pass, so signs, spaces and digits of other
// scripts are refused.
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The number without its last two characters: the part that names the floor.
QString withoutLastTwo(const QString &s) { return s.left(qMax(0, s.size() - 2)); }

constexpr int kMaxRoomDigits = 5;
// Building addresses run up to 16, so a result above it means no address could be given.
constexpr int kHighestBuildingAddr = 16;

// Reads each column by name, so the query may return the columns in any order.
RoomRow rowOf(const QSqlQuery &q)
{
    RoomRow r;
    r.id = q.value(QStringLiteral("id")).toString();
    r.building = q.value(QStringLiteral("Building_name")).toString();
    r.floor = q.value(QStringLiteral("Floor_name")).toString();
    r.room = q.value(QStringLiteral("Room_name")).toString();
    r.subroom = q.value(QStringLiteral("Subroom")).toString();
    r.roomAddr = q.value(QStringLiteral("Room_addr")).toString();
    r.roomType = q.value(QStringLiteral("Roomtype")).toString();
    r.roomTypeA = q.value(QStringLiteral("RoomtypeA")).toString();
    r.assignGroup = q.value(QStringLiteral("assign_group")).toString();
    return r;
}

// The first address of `build`, in table order, that no building uses; 17 (refused) when none is
// left or the value is no number.
int firstFreeBuildingAddress(const TDm &dm)
{
    QSet<QString> used;
    QSqlQuery u = dm.exec(QStringLiteral("SELECT building_addr FROM building"));
    while (u.next())
        used.insert(u.value(0).toString());
    // The first unused row decides the result, even when its value is no number; later rows are
    // not tried.
    QSqlQuery q = dm.exec(QStringLiteral("SELECT building_addr FROM build"));
    while (q.next()) {
        const QString a = q.value(0).toString();
        if (used.contains(a))
            continue;
        bool ok = false;
        const int v = a.trimmed().toInt(&ok);
        return ok ? v : kHighestBuildingAddr + 1;
    }
    return kHighestBuildingAddr + 1;
}

}  // namespace

namespace RoomSetup {

QString floorFromNumber(const QString &roomNumber)
{
    // Trimmed first, so spaces around the number do not change its length. Examples: "305" gives
    // "3", "1203" gives "12" and "10203" gives "02".
    const QString n = TMyXml::trimmed(roomNumber);
    switch (n.size()) {
    case 3:
        return n.left(1);
    case 4:
        return n.left(2);
    case 5:
        return n.mid(1, 2);
    default:
        return {};
    }
}

QString floorAddress(const QString &floorName)
{
    bool ok = false;
    const qlonglong v = TMyXml::trimmed(floorName).toLongLong(&ok);
    if (!ok)
        return {};
    // Wraps into 0 to 255 even for negative names: "300" gives 44, and "-1" gives ((-1 % 256) +
    // 256) % 256 = 255.
    return QString::number(((v % 256) + 256) % 256);
}

Outcome checkBuilding(const QString &building)
{
    return TMyXml::trimmed(building).isEmpty() ? Outcome::error(QStringLiteral("Msg7")) : Outcome::success();
}

Outcome checkFloor(const QString &floor)
{
    return TMyXml::trimmed(floor).isEmpty() ? Outcome::error(QStringLiteral("Msg8")) : Outcome::success();
}

Result<QString> checkRange(const QString &firstText, const QString &lastText, bool fromNumber)
{
    const QString first = TMyXml::trimmed(firstText);
    const QString last = TMyXml::trimmed(lastText);
    // When the floor comes from the number, the first number needs at least three digits, because
    // floorFromNumber gives nothing for shorter ones. For example, 1201 to 1215 passes. 1299 to
    // 1301 fails with Msg11, since "12" differs from "13". 1215 to 1201 fails with Msg10 before
    // that check is reached.
    if (!allDigits(first) || first.size() > kMaxRoomDigits || (fromNumber && first.size() < 3))
        return Outcome::error(QStringLiteral("Msg9"));
    // Empty when the floor is typed by hand; addRooms then keeps the typed floor.
    const QString floor = fromNumber ? floorFromNumber(first) : QString();
    if (!last.isEmpty()) {
        if (!allDigits(last) || last.size() > kMaxRoomDigits || last.toInt() < first.toInt())
            return Outcome::error(QStringLiteral("Msg10"));
        if (withoutLastTwo(first) != withoutLastTwo(last))
            return Outcome::error(QStringLiteral("Msg11"));
    }
    return floor;
}

QStringList roomTypeChoices(const Session &s)
{
    QStringList out;
    // The two built-in words are appended after the hotel's own types, and the loop keeps the
    // first spelling it meets. A duplicate therefore stays where the hotel's list put it, and
    // empty catalogue texts are dropped.
    const QStringList all = RoomTypes::list(s)
                            << s.text(QStringLiteral("RadioButton"), QStringLiteral("RadioButton17"))
                            << s.text(QStringLiteral("RadioButton"), QStringLiteral("RadioButton16"));
    // A hotel type spelled like a built-in word is offered once.
    for (const QString &t : all)
        if (!t.isEmpty() && !out.contains(t))
            out << t;
    return out;
}

QString roomTypeA(const Session &s, const QString &roomType)
{
    const QString plain = s.text(QStringLiteral("RadioButton"), QStringLiteral("RadioButton17"));
    // Compared exactly with the catalogue text of the current language, which is the text the
    // chooser shows.
    return roomType == plain ? QStringLiteral("0") : QStringLiteral("1");
}

QString newRoomId(Session &s)
{
    // Single rooms are deleted by their identifier, so a drawn value already in use is drawn
    // again. The draw covers 0 to 2095; a hotel that has used most of them gets the next number
    // above the highest one in use.
    const QString exists = QStringLiteral("SELECT id FROM room WHERE id=?");
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int v = s.random.below(999) + s.random.below(999) + s.random.below(99);
        const QString id = QString::number(v);
        if (!s.dm.exec(exists, {id}).next())
            return id;
    }
    // Starting at 2095 makes the fallback at least 2096. Identifiers that are no number read as 0
    // and do not raise it.
    qlonglong highest = 2095;
    QSqlQuery q = s.dm.exec(QStringLiteral("SELECT id FROM room"));
    while (q.next())
        highest = qMax(highest, q.value(0).toString().toLongLong());
    return QString::number(highest + 1);
}

Result<AddRoomsReport> addRooms(Session &s, const AddRoomsRequest &req)
{
    const QString building = TMyXml::trimmed(req.building);
    const QString typedFloor = TMyXml::trimmed(req.floor);
    const QString first = TMyXml::trimmed(req.first);
    const QString last = TMyXml::trimmed(req.last);
    const QString roomType = TMyXml::trimmed(req.roomType);
    // The sub-room letter is read only while the sub-room buttons are shown. It is upper-cased, so
    // "b" is stored as "B".
    const QString letter = req.subroomShown ? TMyXml::trimmed(req.subroom).toUpper() : QString();

    // Checks run in field order and the first failure decides the key; the room tab moves focus by
    // that key.
    if (building.isEmpty())
        return Outcome::error(QStringLiteral("Msg7"));
    if (!req.floorFromNumber && typedFloor.isEmpty())
        return Outcome::error(QStringLiteral("Msg8"));
    if (first.isEmpty())
        return Outcome::error(QStringLiteral("Msg9"));
    if (roomType.isEmpty())
        return Outcome::error(QStringLiteral("Msg12"));
    // A sub-room belongs to one room, so a range is refused (Msg14). A last number equal to the
    // first still counts as one room.
    if (!last.isEmpty() && last != first && req.subroomShown)
        return Outcome::error(QStringLiteral("Msg14"));
    if (req.subroomShown && (letter.size() != 1 || !QStringLiteral("ABCD").contains(letter)))
        return Outcome::error(QStringLiteral("Msg13"));
    Result<QString> range = checkRange(first, last, req.floorFromNumber);
    if (!range)
        return range.failure();

    AddRoomsReport report;
    // With the floor taken from the number, checkRange's result is used and the typed floor is
    // ignored.
    report.floor = req.floorFromNumber ? range.value() : typedFloor;
    // A floor that is no number has no lock address; refuse it before anything is stored.
    const QString floorAddr = floorAddress(report.floor);
    if (floorAddr.isEmpty())
        return Outcome::failure(QStringLiteral("'%1' is not a valid integer value").arg(report.floor));

    // Example: first "101" and last "105" store 101 to 105 on floor "1" with addresses 01 to 05.
    // The first number's width pads the rest, so "007" to "012" stays three digits wide.
    const int from = first.toInt();
    const int to = last.isEmpty() ? from : last.toInt();
    const int width = int(first.size());
    const QString typeA = roomTypeA(s, roomType);

    // Rooms, building and floor are written inside this transaction, and commit is called on both
    // return paths below.
    TDm::Transaction tx(s.dm);
    for (int n = from; n <= to; ++n) {
        const QString roomNo = QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
        // Card lookups read the room address as two decimal digits.
        const QString addr = roomNo.right(2).rightJustified(2, QLatin1Char('0'));
        // A number whose address is already used on this building and floor is skipped and
        // reported instead of refused, so the rest of the range is still stored.
        const bool taken =
            s.dm.exec(QStringLiteral(
                          "SELECT Building_name FROM room WHERE Building_name=? AND Floor_name=? AND Room_addr=?"),
                      {building, report.floor, addr})
                .next();
        if (taken) {
            report.skipped << roomNo;
            continue;
        }
        s.dm.exec(QStringLiteral("INSERT INTO room(id,Building_name,Floor_name,Room_name,Subroom,Room_addr,Roomtype,"
                                 "RoomtypeA) VALUES(?,?,?,?,?,?,?,?)"),
                  {newRoomId(s), building, report.floor, roomNo, letter, addr, roomType, typeA});
        report.stored << roomNo;
    }

    // The building row is created only when absent, with the first free address from the build
    // table.
    if (!s.dm.exec(QStringLiteral("SELECT * FROM building WHERE building_name=?"), {building}).next()) {
        const int addr = firstFreeBuildingAddress(s.dm);
        if (addr > kHighestBuildingAddr) {
            // The rooms stay; the building can be stored once an address is free.
            report.notice = Outcome::warning(QStringLiteral("MsgNoZ"));
            tx.commit();
            return report;
        }
        s.dm.exec(QStringLiteral("INSERT INTO building(building_name,building_addr) VALUES(?,?)"),
                  {building, QString::number(addr)});
        report.buildingAdded = true;
    }
    // The floor row is created only when absent, using floorAddr computed above.
    if (!s.dm.exec(QStringLiteral("SELECT * FROM floor WHERE building_name=? AND floor_name=?"),
                   {building, report.floor})
             .next()) {
        s.dm.exec(QStringLiteral("INSERT INTO floor(building_name,floor_name,floor_addr) VALUES(?,?,?)"),
                  {building, report.floor, floorAddr});
        report.floorAdded = true;
    }
    tx.commit();
    return report;
}

int deleteRoom(Session &s, const QString &id)
{
    // A blank identifier deletes nothing and reports 0 rows.
    if (TMyXml::trimmed(id).isEmpty())
        return 0;
    return s.dm.exec(QStringLiteral("DELETE FROM room WHERE id=?"), {TMyXml::trimmed(id)}).numRowsAffected();
}

bool deleteFloor(Session &s, const QString &building, const QString &floor)
{
    // Rooms go before their floor. The remaining-floor check runs after the floor row is gone, so
    // it sees only the floors that are left.
    TDm::Transaction tx(s.dm);
    s.dm.exec(QStringLiteral("DELETE FROM room WHERE building_name=? AND floor_name=?"), {building, floor});
    s.dm.exec(QStringLiteral("DELETE FROM floor WHERE building_name=? AND floor_name=?"), {building, floor});
    const bool lastFloor =
        !s.dm.exec(QStringLiteral("SELECT floor_name FROM floor WHERE building_name=?"), {building}).next();
    if (lastFloor)
        s.dm.exec(QStringLiteral("DELETE FROM building WHERE building_name=?"), {building});
    tx.commit();
    return lastFloor;
}

void deleteBuilding(Session &s, const QString &building)
{
    TDm::Transaction tx(s.dm);
    // Same order as deleteFloor, with rooms, then floors, then the building row, in one
    // transaction.
    s.dm.exec(QStringLiteral("DELETE FROM room WHERE building_name=?"), {building});
    s.dm.exec(QStringLiteral("DELETE FROM floor WHERE building_name=?"), {building});
    s.dm.exec(QStringLiteral("DELETE FROM building WHERE building_name=?"), {building});
    tx.commit();
}

QList<RoomRow> rooms(const Session &s, const QString &building, const QString &floor)
{
    // Ordering by length before text puts room 99 ahead of 100. A floor given without a building
    // falls through to every room.
    QString sql = QStringLiteral("SELECT * FROM room ORDER BY building_name,floor_name,length(room_name),room_name");
    QVariantList params;
    if (!building.isEmpty() && floor.isEmpty()) {
        sql = QStringLiteral("SELECT * FROM room WHERE building_name=? "
                             "ORDER BY building_name,floor_name,length(room_name),room_name");
        params = {building};
    } else if (!building.isEmpty()) {
        sql = QStringLiteral("SELECT * FROM room WHERE building_name=? AND floor_name=? ORDER BY room_name");
        params = {building, floor};
    }
    QSqlQuery q = s.dm.exec(sql, params);
    QList<RoomRow> out;
    while (q.next())
        out << rowOf(q);
    return out;
}

QStringList buildings(const Session &s) { return s.dm.buildingNames(); }

QStringList floors(const Session &s, const QString &building) { return s.dm.LoadFloorOfCombo(building); }

QString buildingAddress(const Session &s, const QString &building)
{
    return s.dm.lookup(QStringLiteral("SELECT building_addr FROM building WHERE building_name=?"), {building},
                       QStringLiteral("building_addr"));
}

}  // namespace RoomSetup

namespace RoomTypes {

namespace {
bool exists(const Session &s, const QString &type)
{
    return s.dm.exec(QStringLiteral("SELECT RoomType FROM T_RoomType WHERE RoomType=?"), {type}).next();
}
}  // namespace

QStringList list(const Session &s)
{
    return s.dm.column(QStringLiteral("SELECT RoomType FROM T_RoomType"), {}, QStringLiteral("RoomType"));
}

bool add(Session &s, const QString &type)
{
    const QString t = TMyXml::trimmed(type);
    // Refused when blank or already listed; the caller learns this only from the false result.
    if (t.isEmpty() || exists(s, t))
        return false;
    s.dm.exec(QStringLiteral("INSERT INTO T_RoomType(RoomType) VALUES (?)"), {t});
    return true;
}

bool rename(Session &s, const QString &from, const QString &to)
{
    const QString t = TMyXml::trimmed(to);
    // from is matched as given, untrimmed. The result is also false when no row holds it, since
    // then no row changes.
    if (t.isEmpty() || from.isEmpty() || exists(s, t))
        return false;
    // Rooms keep the type word they were stored with.
    return s.dm.exec(QStringLiteral("UPDATE T_RoomType SET RoomType=? WHERE RoomType=?"), {t, from}).numRowsAffected() >
           0;
}

bool remove(Session &s, const QString &type)
{
    // Matched untrimmed; true only when a row was deleted.
    if (type.isEmpty())
        return false;
    return s.dm.exec(QStringLiteral("DELETE FROM T_RoomType WHERE RoomType=?"), {type}).numRowsAffected() > 0;
}

}  // namespace RoomTypes
