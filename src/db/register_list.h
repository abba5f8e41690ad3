#pragma once

#include <QList>
#include <QString>

class TDm;

// The register of cards in circulation as the register window lists it, for picking the lost card
// that a new card replaces. Reading only.
namespace RegisterList {

struct Row {
    QString building_name;
    QString Black_RoomName;
    QString staff_ID;
    QString staff_name;
    QString Black_Type;
    QString Black_CardNo;
    QString Black_IssueTm;
    QString CheckIn;
    QString CheckOut;
};

// Which search row the window offers for the kind it lists.
enum class SearchBy { Room, StaffName };

struct Kinds {
    QString current;  // the kind being replaced: guest, normally-open guest, "Staff" or one staff kind
    QString guest;    // the guest kind name
    QString normallyOpen;
};

SearchBy searchFor(const Kinds &k);
// Whether the register holds card `cardNo` as a card of `kind`.
bool holds(const TDm &dm, const QString &cardNo, const QString &kind);
// The list shown when the window opens, filtered by building and room for guest kinds.
QList<Row> opening(const TDm &dm, const Kinds &k, const QString &building, const QString &room);
// The list while the operator types in the room field (guest kinds).
QList<Row> byRoom(const TDm &dm, const Kinds &k, const QString &typed);
// The list while the operator types in the name field (staff kinds).
QList<Row> byStaffName(const TDm &dm, const Kinds &k, const QString &typed);

}  // namespace RegisterList
