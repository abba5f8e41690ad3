/*
 * Checks the pure helpers behind the guest card form and the register lookups. It covers how rooms
 * picked on the board build a pipe-separated room list, how a nights count and a check-out date
 * convert into each other, which elevator floor choices are accepted, and how register rows are
 * found by room or staff name. The first three slots call GuestForm functions on plain values and
 * use no database. registerLists seeds the blacklist table in a temporary home and runs once for
 * each row TESSAVANE_DB_ENGINES supplies, with the postgres column passed to TempHome.
 */
#include <QTest>

#include "db/register_list.h"
#include "issue/guest_form.h"
#include "support/temp_home.h"

using namespace GuestForm;

class TestGuestForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roomListFromTheBoard()
    {
        RoomList l;
        // In single-room mode each call replaces the text, so 101 and then 102 leaves only 102,
        // and both calls report Set.
        QCOMPARE(addRoom(l, "101", "1"), AddRoom::Set);
        QCOMPARE(addRoom(l, "102", "1"), AddRoom::Set);  // single mode replaces
        QCOMPARE(l.text, QStringLiteral("102"));
        l.multiRoom = true;
        // With multiRoom on, adding the room already held and adding an empty room both return
        // Ignored and leave the text unchanged.
        QCOMPARE(addRoom(l, "102", "1"), AddRoom::Ignored);
        QCOMPARE(addRoom(l, "", "1"), AddRoom::Ignored);
        QCOMPARE(addRoom(l, "103", "1"), AddRoom::Appended);
        QCOMPARE(l.text, QStringLiteral("102|103|"));
        // Room 201 is on floor 2 while the list's first floor is 1, so it is refused as OtherFloor
        // and the text is untouched, and a later floor-1 room still appends.
        QCOMPARE(addRoom(l, "201", "2"), AddRoom::OtherFloor);
        QCOMPARE(l.text, QStringLiteral("102|103|"));
        QCOMPARE(addRoom(l, "104", "1"), AddRoom::Appended);
        QCOMPARE(l.text, QStringLiteral("102|103|104|"));
        // roomEntries drops the empty piece after the final pipe, and firstRoom returns the first
        // entry.
        QCOMPARE(roomEntries(l.text), QStringList({"102", "103", "104"}));
        QCOMPARE(firstRoom(l.text), QStringLiteral("102"));
        // An empty list in multi-room mode starts again from the new room and its floor.
        RoomList m{QString(), QString(), true};
        QCOMPARE(addRoom(m, "305", "3"), AddRoom::Set);
        // firstFloor comes from the floor argument, here 3, and later additions are checked
        // against it.
        QCOMPARE(m.firstFloor, QStringLiteral("3"));
    }

    void nightsAndCheckout()
    {
        // A time one minute before midnight shows that the counts go by calendar date: two nights
        // from the 12th is the 14th, and the 15th counts as three nights although only two days
        // and a minute remain.
        const QDateTime now(QDate(2026, 12, 12), QTime(23, 59, 0));
        QCOMPARE(checkoutForNights("2", now), QDate(2026, 12, 14));
        // A blank nights string counts as zero and gives today, while non-numeric text gives no
        // date at all.
        QCOMPARE(checkoutForNights(" ", now), QDate(2026, 12, 12));
        QVERIFY(!checkoutForNights("two", now).has_value());
        QCOMPARE(nightsUntil(QDate(2026, 12, 15), now), 3);
        QCOMPARE(nightsUntil(QDate(2026, 12, 12), now), 0);
    }

    void elevatorFloors()
    {
        // Accepted floors come back sorted ascending, so 20, 3, 7 becomes 3, 7, 20.
        auto ok = acceptElevatorFloors({20, 3, 7});
        QVERIFY(ok.ok());
        QCOMPARE(ok.value(), QList<int>({3, 7, 20}));
        // Nine floors are too many and fail with the message key Msg49.
        auto nine = acceptElevatorFloors({1, 2, 3, 4, 5, 6, 7, 8, 9});
        QVERIFY(!nine.ok());
        QCOMPARE(nine.failure().key, QStringLiteral("Msg49"));
        // The hint is the room number without its last two digits: 305 gives 3 and 1203 gives 12,
        // while a one-digit room gives an empty hint.
        QCOMPARE(elevatorFloorHint("305"), QStringLiteral("3"));
        QCOMPARE(elevatorFloorHint("1203"), QStringLiteral("12"));
        QCOMPARE(elevatorFloorHint("5"), QString());
    }

    // Supplies the postgres column that registerLists fetches, so that test repeats for each
    // engine row.
    void registerLists_data() { TESSAVANE_DB_ENGINES(); }
    void registerLists()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        TDm &dm = s->dm;
        // guest and staff differ only in the first kind, and searchFor turns Guest into a search
        // by room and Staff into a search by staff name.
        const RegisterList::Kinds guest{"Guest", "Guest", "Open"};
        const RegisterList::Kinds staff{"Staff", "Guest", "Open"};
        // Inserts one register row with card number, kind, building, room, staff name and issue
        // time, each bound as UTF-8 text to a placeholder.
        const auto add = [&](const char *no, const char *type, const char *b, const char *room, const char *name,
                             const char *tm) {
            dm.exec("INSERT INTO blacklist (Black_CardNo, Black_Type, building_name, Black_RoomName, Staff_name, "
                    "Black_IssueTm) VALUES (?, ?, ?, ?, ?, ?)",
                    {QString::fromUtf8(no), QString::fromUtf8(type), QString::fromUtf8(b), QString::fromUtf8(room),
                     QString::fromUtf8(name), QString::fromUtf8(tm)});
        };
        add("1", "Guest", "A", "101", "Ann", "2026-12-10 10:00:00");
        add("2", "Guest", "A", "101", "Bob", "2026-12-11 10:00:00");
        add("3", "Guest", "B", "101", "Cy", "2026-12-11 11:00:00");
        add("4", "Guest", "A", "102", "Di", "2026-12-11 12:00:00");
        // The apostrophe in O'Hara goes in as a bound value, and the staff-name search below must
        // still match it.
        add("5", "Master", "A", "", "O'Hara", "2026-12-09 10:00:00");
        add("6", "Floor", "A", "2", "Eve", "2026-12-09 11:00:00");

        auto numbers = [](const QList<RegisterList::Row> &rows) {
            QStringList out;
            for (const auto &r : rows)
                out << r.Black_CardNo;
            return out;
        };
        QCOMPARE(RegisterList::searchFor(guest), RegisterList::SearchBy::Room);
        QCOMPARE(RegisterList::searchFor(staff), RegisterList::SearchBy::StaffName);
        // That room of that building, newest first.
        QCOMPARE(numbers(RegisterList::opening(dm, guest, "A", "101")), QStringList({"2", "1"}));
        // An empty room matches every room of building A. The result is grouped by room, 101
        // before 102, and newest first within a room, which is why card 4 comes last although it
        // is the newest.
        QCOMPARE(numbers(RegisterList::opening(dm, guest, "A", "")), QStringList({"2", "1", "4"}));
        // An empty building matches room 101 in any building, and card 3 from building B at 11:00
        // comes before the older cards of A.
        QCOMPARE(numbers(RegisterList::opening(dm, guest, "", "101")), QStringList({"3", "2", "1"}));
        // Every staff kind, grouped by kind.
        QCOMPARE(numbers(RegisterList::opening(dm, staff, "", "")), QStringList({"6", "5"}));
        // A first kind of Master narrows the staff rows to that single kind.
        QCOMPARE(numbers(RegisterList::opening(dm, {"Master", "Guest", "Open"}, "", "")), QStringList({"5"}));
        // Every row whose room contains 10 comes back, across buildings and newest first: 4 at
        // 12:00, 3 at 11:00, 2, then 1.
        QCOMPARE(numbers(RegisterList::byRoom(dm, guest, "10")), QStringList({"4", "3", "2", "1"}));
        // The lower-case o'h finds O'Hara, and a name found nowhere gives an empty list.
        QCOMPARE(numbers(RegisterList::byStaffName(dm, staff, "o'h")), QStringList({"5"}));
        QCOMPARE(numbers(RegisterList::byStaffName(dm, staff, "zz")), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestGuestForm)
#include "test_guest_form.moc"
