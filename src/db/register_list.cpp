/*
 * Reads the blacklist register for the card-replacement window. rows maps each result row to a
 * Row, and opening, byRoom and byStaffName pick a statement by the kind being listed. Guest and
 * normally-open kinds filter by room, the name "Staff" lists every kind except the guest kind, and
 * any other name lists just that kind. holds answers whether a card of a given kind is present.
 */
#include "db/register_list.h"

#include <QSqlQuery>

#include "db/dm.h"

namespace RegisterList {

namespace {

const QString kStaff = QStringLiteral("Staff");

QList<Row> rows(const TDm &dm, const QString &sql, const QVariantList &params)
{
    QList<Row> out;
    QSqlQuery q = dm.exec(sql, params);
    // Columns are read by name, so the statement must return all nine. Row fields are filled in
    // their declaration order.
    auto v = [&q](const char *c) { return q.value(QString::fromLatin1(c)).toString(); };
    while (q.next())
        out.append({v("building_name"), v("Black_RoomName"), v("staff_ID"), v("staff_name"), v("Black_Type"),
                    v("Black_CardNo"), v("Black_IssueTm"), v("CheckIn"), v("CheckOut")});
    return out;
}

// The normally-open kind is listed and searched like the guest kind.
bool isGuestKind(const Kinds &k) { return k.current == k.guest || k.current == k.normallyOpen; }

}  // namespace

SearchBy searchFor(const Kinds &k) { return isGuestKind(k) ? SearchBy::Room : SearchBy::StaffName; }

bool holds(const TDm &dm, const QString &cardNo, const QString &kind)
{
    return !rows(dm, QStringLiteral("SELECT * FROM blacklist WHERE Black_CardNo=? AND Black_Type=?"), {cardNo, kind})
                .isEmpty();
}

QList<Row> opening(const TDm &dm, const Kinds &k, const QString &building, const QString &room)
{
    const QString order = QStringLiteral(" ORDER BY Black_RoomName, Black_IssueTm DESC");
    // Building and room filters are added only when given, so guest kinds have four statement
    // shapes.
    if (isGuestKind(k)) {
        if (!building.isEmpty() && !room.isEmpty())
            return rows(dm,
                        QStringLiteral("SELECT * FROM blacklist WHERE Black_Type=? AND building_name=? AND Black_RoomName=?") +
                            order,
                        {k.current, building, room});
        if (!building.isEmpty())
            return rows(dm, QStringLiteral("SELECT * FROM blacklist WHERE Black_Type=? AND building_name=?") + order,
                        {k.current, building});
        if (!room.isEmpty())
            return rows(dm, QStringLiteral("SELECT * FROM blacklist WHERE Black_Type=? AND Black_RoomName=?") + order,
                        {k.current, room});
        return rows(dm, QStringLiteral("SELECT * FROM blacklist WHERE Black_Type=?") + order, {k.current});
    }
    // The name "Staff" means every kind except the guest kind, grouped by kind and newest first
    // within each.
    if (k.current == kStaff)
        return rows(dm, QStringLiteral("SELECT * FROM blacklist WHERE Black_Type<>? ORDER BY Black_Type, Black_IssueTm DESC"),
                    {k.guest});
    return rows(dm, QStringLiteral("SELECT * FROM blacklist WHERE Black_Type=? ORDER BY Black_IssueTm DESC"), {k.current});
}

QList<Row> byRoom(const TDm &dm, const Kinds &k, const QString &typed)
{
    // Prefix match: typing "10" finds rooms 101 and 1024. The LIKE condition comes from the
    // dialect of the connection.
    return rows(dm,
                QStringLiteral("SELECT * FROM blacklist WHERE (") +
                    SqlDialect::likeCi(dm.dialect(), QStringLiteral("Black_RoomName")) +
                    QStringLiteral(") AND (Black_Type=?) ORDER BY Black_IssueTm DESC"),
                {QString(typed + QLatin1Char('%')), k.current});
}

QList<Row> byStaffName(const TDm &dm, const Kinds &k, const QString &typed)
{
    const QString like = SqlDialect::likeCi(dm.dialect(), QStringLiteral("staff_name"));
    // As in opening, "Staff" searches across all non-guest kinds.
    if (k.current == kStaff)
        return rows(dm,
                    QStringLiteral("SELECT * FROM blacklist WHERE (") + like +
                        QStringLiteral(") AND (Black_Type<>?) ORDER BY Black_Type, Black_IssueTm DESC"),
                    {QString(typed + QLatin1Char('%')), k.guest});
    return rows(dm,
                QStringLiteral("SELECT * FROM blacklist WHERE (") + like +
                    QStringLiteral(") AND (Black_Type=?) ORDER BY Black_IssueTm DESC"),
                {QString(typed + QLatin1Char('%')), k.current});
}

}  // namespace RegisterList
