/*
 * Holds the data rules of the group tab: reading groups and offered rooms, saving picks into a
 * group, and deleting groups or their members. In table groups a group is one row per member room;
 * saveGroup gives every row it adds the same building, stored name and address. The stored name is
 * the typed name with the address in parentheses. saveGroup reuses a group found in the building,
 * or else takes the first unused address from table "Group", and writes all member rows in one
 * transaction. Rooms are offered for grouping only while their assign_group is False, which
 * resetTempMarkers restores from Temp.
 */
#include "setup/group_setup.h"

#include <QSet>
#include <QSqlQuery>

#include "app/session.h"
#include "settings/my_xml.h"

namespace {

const QString kFalse = QStringLiteral("False");
const QString kTemp = QStringLiteral("Temp");

// The first address of table "Group", in table order, that no group uses; empty when none is left.
QString firstFreeGroupAddress(const TDm &dm)
{
    // Addresses in use are collected first, so the scan of "Group" can stop at the first free one.
    // For example, with 1 and 3 in use and rows 1, 2, 3 it returns 2.
    QSet<QString> used;
    QSqlQuery u = dm.exec(QStringLiteral("SELECT group_addr FROM groups"));
    while (u.next())
        used.insert(u.value(0).toString());
    QSqlQuery q = dm.exec(QStringLiteral("SELECT group_addr FROM \"Group\""));
    while (q.next()) {
        const QString a = q.value(0).toString();
        // Empty addresses are skipped, so a blank row is never handed out.
        if (!a.isEmpty() && !used.contains(a))
            return a;
    }
    return {};
}

}  // namespace

namespace GroupSetup {

QString namePart(const QString &groupName)
{
    // Only the first "(" counts: "Lobby(3)" gives "Lobby", and a name with no "(" is returned
    // whole.
    const int i = int(groupName.indexOf(QLatin1Char('(')));
    return i < 0 ? groupName : groupName.left(i);
}

void resetTempMarkers(Session &s)
{
    s.dm.exec(QStringLiteral("UPDATE room SET assign_group=? WHERE assign_group=?"), {kFalse, kTemp});
}

QList<RoomRow> offeredRooms(const Session &s, const QString &building, const QString &floor)
{
    QList<RoomRow> out;
    // An empty floor keeps every floor, and only rooms marked False are offered, so rooms marked
    // Temp or anything else are left out.
    for (const RoomRow &r : RoomSetup::rooms(s, building))
        if ((floor.isEmpty() || r.floor == floor) && r.assignGroup == kFalse)
            out << r;
    return out;
}

QList<GroupNode> tree(const Session &s, const QString &building)
{
    QList<GroupNode> out;
    // Sorting by name length and then by name keeps each group's rows together, so a new node
    // starts whenever the name differs from the previous one. For example, rows Hall(2)/101 and
    // Hall(2)/102 give one node with two rooms.
    QSqlQuery q = s.dm.exec(
        QStringLiteral("SELECT * FROM groups WHERE building_name=? ORDER BY length(group_name),group_name,group_room"),
        {building});
    while (q.next()) {
        const QString name = q.value(QStringLiteral("group_name")).toString();
        const QString room = q.value(QStringLiteral("group_room")).toString();
        if (out.isEmpty() || out.last().name != name)
            out << GroupNode{name, {}};
        // A row with an empty room still creates its group node but adds no child.
        if (!room.isEmpty())
            out.last().rooms << room;
    }
    return out;
}

QStringList groupNames(const Session &s, const QString &building)
{
    return s.dm.LoadComboBoxData(
        QStringLiteral("SELECT group_name FROM groups WHERE building_name=? GROUP BY group_name ORDER BY group_name"),
        {building}, QStringLiteral("group_name"));
}

QString groupBuilding(const Session &s, const QString &group)
{
    return s.dm.lookup(QStringLiteral("SELECT * FROM groups WHERE group_name=?"), {group},
                       QStringLiteral("building_name"));
}

Result<SaveGroupReport> saveGroup(Session &s, const SaveGroupRequest &req)
{
    const QString building = TMyXml::trimmed(req.building);
    const QString name = TMyXml::trimmed(req.name);
    // Both values are trimmed before the check, so blank input gives Msg17 before any database
    // work.
    if (name.isEmpty() || building.isEmpty())
        return Outcome::warning(QStringLiteral("Msg17"));
    SaveGroupReport report;
    // With no picks, an empty report is returned without touching the database.
    if (req.rooms.isEmpty())
        return report;

    // Every read and insert below runs inside tx, which is committed only after all rooms have
    // been handled.
    TDm::Transaction tx(s.dm);
    QSqlQuery existing =
        s.dm.exec(QStringLiteral("SELECT group_name,group_addr FROM groups WHERE building_name=? AND group_name=?"),
                  {building, name});
    // A group with this exact stored name in this building is reused along with its address, e.g.
    // when Lobby(3) is chosen from the list.
    if (existing.next()) {
        report.storedName = existing.value(0).toString();
        report.address = existing.value(1).toString();
    } else {
        // Compared by the part before "(", so that a name typed with an address cannot slip past
        // a group of the same name in another building.
        const QString typed = namePart(name);
        const QStringList names = s.dm.column(QStringLiteral("SELECT group_name FROM groups GROUP BY group_name"), {},
                                              QStringLiteral("group_name"));
        // The stored name's part before "(" is the typed name, so typing Lobby while Lobby(3)
        // exists in any building is refused with Msg38.
        for (const QString &n : names)
            if (namePart(n) == typed)
                return Outcome::warning(QStringLiteral("Msg38"));
        report.address = firstFreeGroupAddress(s.dm);
        if (report.address.isEmpty())
            return Outcome::warning(QStringLiteral("NoGroupAddr"), QStringLiteral("Extra"));
        // For example, name Lobby with free address 7 is stored as Lobby(7).
        report.storedName = name + QLatin1Char('(') + report.address + QLatin1Char(')');
        report.newGroup = true;
    }
    for (const QString &room : req.rooms) {
        const bool member = s.dm.exec(QStringLiteral("SELECT group_room FROM groups WHERE building_name=? AND "
                                                     "group_name=? AND group_room=?"),
                                      {building, report.storedName, room})
                                .next();
        // Rooms already in the group are reported rather than inserted again, so a repeated save
        // adds no duplicate rows.
        if (member) {
            report.alreadyMembers << room;
            continue;
        }
        s.dm.exec(QStringLiteral("INSERT INTO groups(building_name,group_name,group_addr,group_room) VALUES(?,?,?,?)"),
                  {building, report.storedName, report.address, room});
        report.added << room;
    }
    tx.commit();
    return report;
}

Outcome deleteQuestion(const QString &group, const QString &room)
{
    Outcome o = Outcome::info(QStringLiteral("Msg27"));
    o.icon = HintIcon::Question;
    // The suffix quotes the group, e.g. " 'Lobby(3) '?". When a room is chosen it follows in
    // parentheses, as in " 'Lobby(3) (101) '?".
    if (room.isEmpty())
        o.suffix = QStringLiteral(" '") + group + QStringLiteral(" '?");
    else
        o.suffix = QStringLiteral(" '") + group + QStringLiteral(" (") + room + QStringLiteral(") '?");
    return o;
}

Outcome nothingChosen() { return Outcome::warning(QStringLiteral("Msg40")); }

int deleteGroupRoom(Session &s, const QString &building, const QString &group, const QString &room)
{
    // An empty room means the whole group, which is deleted by name in every building.
    if (room.isEmpty())
        return deleteGroup(s, group);
    return s.dm
        .exec(QStringLiteral("DELETE FROM groups WHERE group_name=? AND group_room=? AND building_name=?"),
              {group, room, building})
        .numRowsAffected();
}

int deleteGroup(Session &s, const QString &group)
{
    // Returns the number of rows removed, one per member room.
    return s.dm.exec(QStringLiteral("DELETE FROM groups WHERE group_name=?"), {group}).numRowsAffected();
}

}  // namespace GroupSetup
