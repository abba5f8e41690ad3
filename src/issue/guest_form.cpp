/*
 * Helpers over room text, nights, dates and floor lists that the guest card form and
 * GuestCard::issue call without touching a card or the database.
 */
#include "issue/guest_form.h"

#include <algorithm>

namespace GuestForm {

QStringList roomEntries(const QString &roomText)
{
    // A text without "|" is one room: "101" gives 101, and an empty text gives no entries.
    if (!roomText.contains(QLatin1Char('|')))
        return roomText.isEmpty() ? QStringList() : QStringList{roomText};
    // "101|102|" gives 101 and 102 once the trailing empty part is removed.
    QStringList out = roomText.split(QLatin1Char('|'));
    // The text after the last "|" is no complete entry.
    out.removeLast();
    return out;
}

QString firstRoom(const QString &roomText)
{
    const int bar = roomText.indexOf(QLatin1Char('|'));
    return bar < 0 ? roomText : roomText.left(bar);
}

AddRoom addRoom(RoomList &list, const QString &room, const QString &floor)
{
    // A room already among the first eight entries is ignored, so a second double-click adds
    // nothing.
    if (room.isEmpty() || roomEntries(list.text).mid(0, 8).contains(room))
        return AddRoom::Ignored;
    if (!list.multiRoom || list.text.isEmpty()) {
        list.text = room;
        list.firstFloor = floor;
        return AddRoom::Set;
    }
    if (floor != list.firstFloor)
        return AddRoom::OtherFloor;
    // The first append turns a single room into a list: "101" plus 102 gives "101|102|".
    if (!list.text.contains(QLatin1Char('|')))
        list.text = list.text + QLatin1Char('|') + room + QLatin1Char('|');
    else
        list.text += room + QLatin1Char('|');
    return AddRoom::Appended;
}

std::optional<QDate> checkoutForNights(const QString &nights, const QDateTime &now)
{
    const QString t = nights.trimmed();
    if (t.isEmpty())
        return now.date();
    bool ok = false;
    const int n = t.toInt(&ok);
    // Counts below 0 or above 3650 are refused like non-numbers.
    if (!ok || n < 0 || n > 3650)
        return std::nullopt;
    return now.date().addDays(n);
}

int nightsUntil(const QDate &checkout, const QDateTime &now) { return static_cast<int>(now.date().daysTo(checkout)); }

Result<QList<int>> acceptElevatorFloors(const QList<int> &checked)
{
    // Nine or more floors give Msg49; otherwise 7, 3, 12 come back as 3, 7, 12.
    if (checked.size() > 8)
        return Outcome::warning(QStringLiteral("Msg49"));
    QList<int> floors = checked;
    std::sort(floors.begin(), floors.end());
    return floors;
}

// left() with a negative count returns the whole text, so std::max makes "5" give an empty hint
// instead.
QString elevatorFloorHint(const QString &roomText) { return roomText.left(std::max<qsizetype>(0, roomText.size() - 2)); }

}  // namespace GuestForm
