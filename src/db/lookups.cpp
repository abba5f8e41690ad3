/*
 * Reads and writes the hotel database through TDm's exec and lookup helpers. Room, floor, building
 * and group rows are found by name or by address, and addresses pass between the decimal text
 * stored in the tables and hex text through DecToHex2 and HexToDec. Lists for choosers are built
 * without repeats. It also reads and rewrites the per-operator F1..F14 permission flags, maps a
 * blacklist card number to its holder, and sets the authorisation code once. Several room lookups
 * share one statement keyed by building and room name; methods that need more than one column or a
 * yes/no answer read the query row themselves.
 */
#include <QSqlRecord>

#include "core/errors.h"
#include "db/dm.h"
#include "settings/settings.h"

namespace {

// Shared by the room lookups below, which then read different columns of the row it matches.
const QString kRoomByName = QStringLiteral(
    "SELECT * FROM room WHERE (building_name=?) AND (room_name=?) ORDER BY room_name");

// Normalises a decimal address so it matches the stored text: "007" gives "7" and " 12 " gives
// "12". Text that is not a whole number comes back as given, still untrimmed.
QString dropLeadingZeros(const QString &dec)
{
    bool ok = false;
    const int v = dec.trimmed().toInt(&ok);
    return ok ? QString::number(v) : dec;
}

// Reads a stored flag that may be text or a number, ignoring case and surrounding spaces. Null or
// unrecognised text sets *ok to false. "true" and "yes" give true, while "false", "no" and blank
// give false. Any other whole number is true unless it is zero, so "2" gives true and "0" gives
// false.
bool boolOf(const QVariant &v, bool *ok)
{
    *ok = true;
    if (v.isNull()) {
        *ok = false;
        return false;
    }
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("yes"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("no") || s.isEmpty())
        return false;
    bool num = false;
    const int n = s.toInt(&num);
    if (!num) {
        *ok = false;
        return false;
    }
    return n != 0;
}

}  // namespace

// Runs sql with params and collects the trimmed text of column field. Only the first of each
// repeated value is kept, so the order of the statement holds: the values "A", " A", "B" give [A,
// B].
QStringList TDm::LoadComboBoxData(const QString &sql, const QVariantList &params, const QString &field) const
{
    QStringList out;
    try {
        QSqlQuery q = exec(sql, params);
        while (q.next()) {
            const QString t = q.value(field).toString().trimmed();
            if (!out.contains(t))
                out.append(t);
        }
    } catch (const DbError &) {
        // A chooser shows what it got so far; a failing list is not worth stopping a window for.
    }
    return out;
}

// Ordering by length first puts "2" before "10", which plain text ordering would not.
QStringList TDm::LoadFloorOfCombo(const QString &aBuildNm) const
{
    return LoadComboBoxData(
        QStringLiteral("SELECT * FROM floor WHERE building_name=? ORDER BY length(floor_name),floor_name"), {aBuildNm},
        QStringLiteral("floor_name"));
}

// Uses the same length-then-text ordering as floors, so numbered building names sort by size.
QStringList TDm::buildingNames() const
{
    return LoadComboBoxData(QStringLiteral("SELECT * FROM building ORDER BY length(building_name),building_name"), {},
                            QStringLiteral("building_name"));
}

QString TDm::GetRoomOfFloor(const QString &aBuilding, const QString &aRoomNo) const
{
    return lookup(kRoomByName, {aBuilding, aRoomNo}, QStringLiteral("floor_name"));
}

QString TDm::GetRoomTypeFromRoomNo(const QString &aBuilding, const QString &aRoomNo) const
{
    return lookup(kRoomByName, {aBuilding, aRoomNo}, QStringLiteral("roomtype"));
}

// Returns the text "True" or "False" for the roomtypeA flag. It returns an empty string when the
// room is missing or the flag is null or unreadable, so callers can tell no value apart from
// false.
QString TDm::GetRoomTypeAFromRoomNo(const QString &aBuilding, const QString &aRoomNo) const
{
    QSqlQuery q = exec(kRoomByName, {aBuilding, aRoomNo});
    if (!q.next())
        return {};
    bool ok = false;
    const bool b = boolOf(q.value(QStringLiteral("roomtypeA")), &ok);
    if (!ok)
        return {};
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The stored decimal room address goes through DecToHex2 before it is returned.
QString TDm::GetRoomAddrFromRoomNo(const QString &aBuilding, const QString &aRoomNo) const
{
    return DecToHex2(lookup(kRoomByName, {aBuilding, aRoomNo}, QStringLiteral("room_addr")));
}

QString TDm::GetRoomLockIDFromRoomNo(const QString &aBuilding, const QString &aRoomNo) const
{
    return lookup(QStringLiteral("SELECT lockId FROM room WHERE (building_name=?) AND (room_name=?) ORDER BY room_name"),
                  {aBuilding, aRoomNo}, QStringLiteral("lockId"));
}

// True when at least one room row matches the building and room name.
bool TDm::roomExists(const QString &aBuilding, const QString &aRoomNo) const
{
    QSqlQuery q = exec(kRoomByName, {aBuilding, aRoomNo});
    return q.next();
}

// Builds "building|floor|room|" from the building's address, the floor address of the room's floor
// and the room's own address, each passed through DecToHex2. When no room matches, the floor name
// and room address stay empty but are still passed on, so the string keeps all three separators.
QString TDm::GetBildA_FloorAddr_RoomAddr(const QString &aBuilding, const QString &aRoomNo) const
{
    const QString b = Get_BuildAddrFromBuildNm(aBuilding);
    QSqlQuery q = exec(QStringLiteral("SELECT * FROM room WHERE (building_name=?) AND (room_name=?)"), {aBuilding, aRoomNo});
    QString floorName, roomAddr;
    if (q.next()) {
        floorName = q.value(QStringLiteral("floor_name")).toString();
        roomAddr = q.value(QStringLiteral("room_addr")).toString();
    }
    const QString r = DecToHex2(roomAddr);
    const QString f = Get_FloorAddrFromBuildAndFloor(aBuilding, floorName);
    return b + QLatin1Char('|') + f + QLatin1Char('|') + r + QLatin1Char('|');
}

QString TDm::Get_BuildAddrFromBuildNm(const QString &aBuilding) const
{
    return DecToHex2(lookup(QStringLiteral("SELECT * FROM building WHERE building_name=?"), {aBuilding},
                            QStringLiteral("building_addr")));
}

QString TDm::Get_FloorAddrFromBuildAndFloor(const QString &aBuilding, const QString &aFllorNm) const
{
    return DecToHex2(lookup(QStringLiteral("SELECT * FROM floor WHERE (building_name=?) AND (floor_name=?)"),
                            {aBuilding, aFllorNm}, QStringLiteral("floor_addr")));
}

QString TDm::Get_GroupAddrFromGroupNm(const QString &aBuildNm, const QString &aGroupNm) const
{
    return DecToHex2(lookup(QStringLiteral("SELECT * FROM groups WHERE (building_name=?) AND (group_name=?)"),
                            {aBuildNm, aGroupNm}, QStringLiteral("group_addr")));
}

// Takes a hex address and converts it with HexToDec before matching building_addr.
// Get_BuildNmFromBuildAddr1 instead takes decimal text and only strips leading zeros.
QString TDm::Get_BuildNmFromBuildAddr(const QString &aBuildAddrHex) const
{
    return lookup(QStringLiteral("SELECT * FROM building WHERE building_addr=?"), {HexToDec(aBuildAddrHex)},
                  QStringLiteral("building_name"));
}

QString TDm::Get_BuildNmFromBuildAddr1(const QString &aBuildAddrDec) const
{
    return lookup(QStringLiteral("SELECT * FROM building WHERE building_addr=?"), {dropLeadingZeros(aBuildAddrDec)},
                  QStringLiteral("building_name"));
}

// Decimal entry point, where "03" becomes "3" before the shared floor lookup;
// Get_FloorNmFromBuildAndFloor is the hex entry point.
QString TDm::Get_FloorNmA(const QString &strBuildNm, const QString &strFllorAddrDec) const
{
    return Get_FloorNmFromBuildAndFloorA(strBuildNm, dropLeadingZeros(strFllorAddrDec));
}

QString TDm::Get_FloorNmFromBuildAndFloor(const QString &aBuildNm, const QString &aFllorAddrHex) const
{
    return Get_FloorNmFromBuildAndFloorA(aBuildNm, HexToDec(aFllorAddrHex));
}

QString TDm::Get_FloorNmFromBuildAndFloorA(const QString &aBuildNm, const QString &aFllorAddr) const
{
    return lookup(QStringLiteral("SELECT * FROM floor WHERE (building_name=?) AND (floor_addr=?)"),
                  {aBuildNm, aFllorAddr}, QStringLiteral("floor_name"));
}

// Turns a run of two-character hex room addresses into room names joined by "|". At most eight
// pieces are read, and a trailing odd character is ignored. A "00" ends the list only after the
// first piece, so a leading "00" is still looked up.
QString TDm::Get_RoomNoFromBuildAndRoomAddr(const QString &aBuildNm, const QString &aFloorNm,
                                            const QString &aRoomAddr) const
{
    QStringList names;
    for (int i = 0; i < 8 && i * 2 + 2 <= aRoomAddr.size(); ++i) {
        const QString piece = aRoomAddr.mid(i * 2, 2);
        if (piece == QLatin1String("00") && i > 0)
            break;
        // Each piece is looked up as two-digit decimal text: when HexToDec gives "10" for "0A" the
        // key is "10", and a value of 5 becomes "05". Every piece appends one entry, so positions
        // in the result follow positions in the address.
        const QString dec = QStringLiteral("%1").arg(HexToDec(piece).toInt(), 2, 10, QLatin1Char('0'));
        names.append(lookup(
            QStringLiteral("SELECT * FROM room WHERE (building_name=?) AND (floor_name=?) AND (room_addr=?)"),
            {aBuildNm, aFloorNm, dec}, QStringLiteral("room_name")));
    }
    return names.join(QLatin1Char('|'));
}

QString TDm::Get_GroupNmFromGroupAddr(const QString &aBuildNm, const QString &aGroupAddrHex) const
{
    return lookup(QStringLiteral("SELECT * FROM groups WHERE (building_name=?) AND (group_addr=?)"),
                  {aBuildNm, HexToDec(aGroupAddrHex)}, QStringLiteral("group_name"));
}

// Returns the name of a group in the building whose group_room equals the room name.
QString TDm::CheckGroupRoomNo(const QString &aBuildNm, const QString &aRoomNm) const
{
    return lookup(QStringLiteral("SELECT * FROM groups WHERE (building_name=?) AND (group_room=?)"), {aBuildNm, aRoomNm},
                  QStringLiteral("group_name"));
}

// Formats the holder as "ID/name". An empty string comes back when no row matches or both parts
// are empty; if only the ID is empty the result is "/name".
QString TDm::Get_UserNmIDFromCardNo(const QString &aCardNo) const
{
    QSqlQuery q = exec(QStringLiteral("SELECT * FROM blacklist WHERE Black_CardNo=?"), {aCardNo});
    if (!q.next())
        return {};
    const QString id = q.value(QStringLiteral("Staff_ID")).toString();
    const QString name = q.value(QStringLiteral("Staff_name")).toString();
    if (id.isEmpty() && name.isEmpty())
        return {};
    return id + QLatin1Char('/') + name;
}

// Only F1 to F14 pass the pattern, so "F0", "F15" and "f3" are refused before any query.
bool TDm::Get_permissionFS(const QString &operatorId, const QString &aFStr) const
{
    static const QRegularExpression kFlag(QStringLiteral("^F([1-9]|1[0-4])$"));
    if (!kFlag.match(aFStr).hasMatch() || operatorId.isEmpty())
        return false;
    // The flag name is one of F1..F14, checked above, so it may stand in the statement text.
    QSqlQuery q = exec(QStringLiteral("SELECT ") + aFStr + QStringLiteral(" FROM permission WHERE staff_ID=?"), {operatorId});
    // A missing operator row, or a null or unreadable flag, counts as no permission.
    if (!q.next())
        return false;
    bool ok = false;
    const bool b = boolOf(q.value(0), &ok);
    return ok && b;
}

// Replaces the operator's permission row: the old rows are deleted and one row with all fourteen
// flags is inserted, and commit runs only after both statements. Flags past the end of the list
// are stored as 0, so a list of three sets F1..F3 and clears F4..F14.
void TDm::replacePermissions(const QString &operatorId, const QString &name, const QList<bool> &flags)
{
    Transaction tx(*this);
    exec(QStringLiteral("DELETE FROM permission WHERE staff_ID=?"), {operatorId});
    QString cols = QStringLiteral("staff_ID,staff_Name");
    QString marks = QStringLiteral("?,?");
    QVariantList values{operatorId, name};
    for (int i = 0; i < 14; ++i) {
        cols += QStringLiteral(",F%1").arg(i + 1);
        marks += QStringLiteral(",?");
        values.append(flags.value(i) ? 1 : 0);
    }
    exec(QStringLiteral("INSERT INTO permission(") + cols + QStringLiteral(") VALUES(") + marks + QLatin1Char(')'),
         values);
    tx.commit();
}

// Wraps the flag check as an Outcome; a refusal is a warning carrying the text key Msg34.
Outcome TDm::Get_permission(const QString &operatorId, const QString &aFStr) const
{
    if (Get_permissionFS(operatorId, aFStr))
        return Outcome::success();
    return Outcome::warning(QStringLiteral("Msg34"));
}

QString TDm::GetAuthCard_Code() const
{
    return lookup(QStringLiteral("SELECT * FROM syspar"), {}, QStringLiteral("auth_code"));
}

void TDm::SetAuthCard_Code()
{
    // Acts only while the stored code is still "ffffff", the value the schema inserts at creation,
    // so an existing code is never replaced.
    if (GetAuthCard_Code() != QLatin1String("ffffff"))
        return;
    // Three parts of two digits; a part below 10 gets 9, 5 or 1 before it, so the code never
    // starts with a zero.
    const char lead[3] = {'9', '5', '1'};
    QString code;
    for (int i = 0; i < 3; ++i) {
        // For example, draws of 7, 42 and 3 give "97", "42" and "13", so the stored code is
        // "974213".
        const int v = m_random.below(99);
        code += v < 10 ? QLatin1Char(lead[i]) + QString::number(v) : QString::number(v);
    }
    exec(QStringLiteral("UPDATE syspar SET auth_code=?"), {code});
}
