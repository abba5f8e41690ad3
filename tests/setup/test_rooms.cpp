/*
 * Exercises RoomSetup and RoomTypes against a throwaway database: the floor and address rules on
 * their own, then addRooms, deleteRoom, deleteFloor and deleteBuilding through stored rows. Each
 * database test builds a TempHome, starts a session with start(), calls RoomSetup and checks the
 * outcome through the report fields or through raw SQL read by column(). Refusals are checked for
 * their message key, their error icon and for leaving the room and building tables empty. Most
 * tests run once per database engine, taking their postgres flag from the data function.
 */
#include <QSqlQuery>
#include <QtTest>

#include "setup/room_setup.h"
#include "support/temp_home.h"

// Lets AddRoomsRequest be a column type in the refusals data table, so whole requests can be
// fetched per row.
Q_DECLARE_METATYPE(AddRoomsRequest)

namespace {

// Expected text of the built-in plain room type; start() writes it into the catalogue, so later
// comparisons against kPlain do not depend on the shipped language file.
const QString kPlain = QStringLiteral("Standard room");

// Starts a session in the given home and sets the plain type word before returning it, so every
// test sees the same catalogue text for that type.
std::unique_ptr<Session> start(TempHome &home)
{
    auto s = home.startSession();
    // The built-in plain type word comes from the catalogue.
    s->settings.language()->SetXmlText(QStringLiteral("RadioButton"), QStringLiteral("RadioButton17"), kPlain);
    return s;
}

// Builds a request with the room type fixed to "Suite" and every other field left at its default.
// An empty last means a single room, first only.
AddRoomsRequest range(const QString &building, const QString &first, const QString &last = {})
{
    AddRoomsRequest r;
    r.building = building;
    r.first = first;
    r.last = last;
    r.roomType = QStringLiteral("Suite");
    return r;
}

// Runs the query with its bound parameters and returns the first column of each row as text, in
// row order; no rows give an empty list.
QStringList column(const Session &s, const QString &sql, const QVariantList &params = {})
{
    QStringList out;
    QSqlQuery q = s.dm.exec(sql, params);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

}  // namespace

class TestRooms : public QObject {
    Q_OBJECT

private slots:
    // Expected floors by number width: three digits take the first digit ("305" gives "3"), four
    // take the first two ("0101" gives "01"), five take the second and third ("12005" gives "20"),
    // and fewer than three digits give an empty floor.
    void floorFromNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("floor");
        QTest::newRow("3 digits") << "305"
                                  << "3";
        QTest::newRow("4 digits") << "0101"
                                  << "01";
        QTest::newRow("5 digits") << "12005"
                                  << "20";
        QTest::newRow("too short") << "12"
                                   << "";
    }
    void floorFromNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, floor);
        QCOMPARE(RoomSetup::floorFromNumber(number), floor);
    }

    // The expected addresses drop leading zeros and wrap at 256: "01" gives "1", "300" gives 300 -
    // 256 = 44, "256" gives "0". A floor that is not a number gives an empty address.
    void floorAddress()
    {
        QCOMPARE(RoomSetup::floorAddress(QStringLiteral("01")), QStringLiteral("1"));
        QCOMPARE(RoomSetup::floorAddress(QStringLiteral("300")), QStringLiteral("44"));
        QCOMPARE(RoomSetup::floorAddress(QStringLiteral("256")), QStringLiteral("0"));
        QCOMPARE(RoomSetup::floorAddress(QStringLiteral("B1")), QString());
    }

    // Each row pairs a request that addRooms must refuse with the message key it must report.
    // Every row starts from one room 101 in Main, a valid request, and changes a single field.
    void refusals_data()
    {
        QTest::addColumn<AddRoomsRequest>("req");
        QTest::addColumn<QString>("key");
        AddRoomsRequest r = range(QStringLiteral("Main"), QStringLiteral("101"));
        AddRoomsRequest noBuilding = r;
        // Whitespace alone counts as no building, so the name is trimmed before it is checked.
        noBuilding.building = QStringLiteral("   ");
        QTest::newRow("no building") << noBuilding << "Msg7";
        AddRoomsRequest typedFloor = r;
        // With floorFromNumber off, the typed floor is used, and it is still empty here.
        typedFloor.floorFromNumber = false;
        QTest::newRow("typed floor empty") << typedFloor << "Msg8";
        QTest::newRow("no number") << range(QStringLiteral("Main"), QString()) << "Msg9";
        // "12" is all digits but too short to yield a floor, so it gets the same key as a missing
        // number.
        QTest::newRow("two digits, floor from number") << range(QStringLiteral("Main"), QStringLiteral("12")) << "Msg9";
        QTest::newRow("not digits") << range(QStringLiteral("Main"), QStringLiteral("1a1")) << "Msg9";
        QTest::newRow("last below first")
            << range(QStringLiteral("Main"), QStringLiteral("110"), QStringLiteral("101")) << "Msg10";
        QTest::newRow("other floor") << range(QStringLiteral("Main"), QStringLiteral("101"), QStringLiteral("201"))
                                     << "Msg11";
        // "0101" and "110" differ in width, so they fall under the same key as a range that
        // crosses floors.
        QTest::newRow("other width") << range(QStringLiteral("Main"), QStringLiteral("0101"), QStringLiteral("110"))
                                     << "Msg11";
        AddRoomsRequest noType = r;
        noType.roomType.clear();
        QTest::newRow("no room type") << noType << "Msg12";
        AddRoomsRequest subNoLetter = r;
        subNoLetter.subroomShown = true;
        QTest::newRow("sub-room without letter") << subNoLetter << "Msg13";
        AddRoomsRequest subRange = range(QStringLiteral("Main"), QStringLiteral("101"), QStringLiteral("102"));
        subRange.subroomShown = true;
        subRange.subroom = QStringLiteral("A");
        // A sub-room letter may only go with one room; a range of two is refused even with the
        // letter given.
        QTest::newRow("sub-room with a range") << subRange << "Msg14";
    }
    // A fresh home per row, so the zero row counts show that a refused request stores neither
    // rooms nor a building.
    void refusals()
    {
        QFETCH(AddRoomsRequest, req);
        QFETCH(QString, key);
        TempHome home;
        auto s = start(home);
        const Result<AddRoomsReport> r = RoomSetup::addRooms(*s, req);
        QVERIFY(!r.ok());
        QCOMPARE(r.failure().key, key);
        QCOMPARE(r.failure().icon, HintIcon::Error);
        QCOMPARE(s->dm.rowCount(QStringLiteral("room")), 0);
        QCOMPARE(s->dm.rowCount(QStringLiteral("building")), 0);
    }

    // The macro fills in the rows whose postgres flag the test fetches, so the test runs once per
    // database engine.
    void rangeFromNumber_data() { TESSAVANE_DB_ENGINES() }
    void rangeFromNumber()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = start(home);
        const Result<AddRoomsReport> r =
            RoomSetup::addRooms(*s, range(QStringLiteral("Main"), QStringLiteral("0101"), QStringLiteral("0110")));
        QVERIFY(r.ok());
        // The four-digit numbers give floor "01", and the range 0101..0110 gives ten rooms, all of
        // them new.
        QCOMPARE(r->floor, QStringLiteral("01"));
        QCOMPARE(r->stored.size(), 10);
        QVERIFY(r->skipped.isEmpty());
        QVERIFY(r->buildingAdded && r->floorAdded);
        QCOMPARE(column(*s, QStringLiteral("SELECT Room_name FROM room ORDER BY Room_name")),
                 QStringList({"0101", "0102", "0103", "0104", "0105", "0106", "0107", "0108", "0109", "0110"}));
        QCOMPARE(column(*s, QStringLiteral("SELECT Room_addr FROM room ORDER BY Room_name")),
                 QStringList({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}));
        QCOMPARE(column(*s, QStringLiteral("SELECT DISTINCT Floor_name FROM room")), QStringList{"01"});
        // The floor row holds floorAddress("01"), which is "1".
        QCOMPARE(column(*s, QStringLiteral("SELECT floor_name || '/' || floor_addr FROM floor")), QStringList{"01/1"});
        // The first building in an empty list gets address 1.
        QCOMPARE(RoomSetup::buildingAddress(*s, QStringLiteral("Main")), QStringLiteral("1"));
        // New rooms are offered for grouping and vacant.
        QCOMPARE(column(*s, QStringLiteral("SELECT DISTINCT assign_group FROM room")), QStringList{"False"});
        QCOMPARE(column(*s, QStringLiteral("SELECT DISTINCT room_sta FROM room")), QStringList{"1"});

        // A five-digit number takes its floor from the second and third digits.
        const Result<AddRoomsReport> r2 =
            RoomSetup::addRooms(*s, range(QStringLiteral("Main"), QStringLiteral("12005")));
        QVERIFY(r2.ok());
        // "12005" is five digits, so floor "20" comes from digits two and three and the room
        // address "05" from the last two.
        QCOMPARE(column(*s, QStringLiteral("SELECT Floor_name || '/' || Room_addr FROM room WHERE Room_name=?"),
                        {QStringLiteral("12005")}),
                 QStringList{"20/05"});
        // The expected string is checked as a whole, each part followed by '|'.
        QCOMPARE(s->dm.GetBildA_FloorAddr_RoomAddr(QStringLiteral("Main"), QStringLiteral("12005")),
                 QStringLiteral("01|14|05|"));
    }

    void existingAddressesSkipped_data() { TESSAVANE_DB_ENGINES() }
    void existingAddressesSkipped()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = start(home);
        QVERIFY(
            RoomSetup::addRooms(*s, range(QStringLiteral("Main"), QStringLiteral("101"), QStringLiteral("103"))).ok());
        // The second range 102..105 overlaps the stored 101..103: 102 and 103 are reported as
        // skipped and not stored again, yet the call still succeeds with an ok notice.
        const Result<AddRoomsReport> r =
            RoomSetup::addRooms(*s, range(QStringLiteral("Main"), QStringLiteral("102"), QStringLiteral("105")));
        QVERIFY(r.ok());
        QVERIFY(r->notice.ok);
        QCOMPARE(r->stored, QStringList({"104", "105"}));
        QCOMPARE(r->skipped, QStringList({"102", "103"}));
        // Both flags are false because Main and its floor "1" already exist, and the counts below
        // show no second building or floor row.
        QVERIFY(!r->buildingAdded && !r->floorAdded);
        QCOMPARE(s->dm.rowCount(QStringLiteral("room")), 5);
        QCOMPARE(s->dm.rowCount(QStringLiteral("floor")), 1);
        QCOMPARE(s->dm.rowCount(QStringLiteral("building")), 1);
        // The same numbers in another building are rooms of their own.
        QVERIFY(RoomSetup::addRooms(*s, range(QStringLiteral("Annex"), QStringLiteral("101"))).ok());
        // Room 101 in Annex is stored despite 101 in Main, and the new building takes the next
        // free address, 2.
        QCOMPARE(RoomSetup::buildingAddress(*s, QStringLiteral("Annex")), QStringLiteral("2"));
    }

    void typedFloorAndTypes_data() { TESSAVANE_DB_ENGINES() }
    void typedFloorAndTypes()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = start(home);
        AddRoomsRequest req = range(QStringLiteral("Tower"), QStringLiteral("7"));
        req.floorFromNumber = false;
        // With floorFromNumber off, the floor is taken as typed, so a one-digit room number is
        // accepted.
        req.floor = QStringLiteral("300");
        req.roomType = kPlain;
        const Result<AddRoomsReport> r = RoomSetup::addRooms(*s, req);
        QVERIFY(r.ok());
        // The typed floor "300" gets floorAddress("300"), which is 44.
        QCOMPARE(column(*s, QStringLiteral("SELECT floor_addr FROM floor WHERE floor_name='300'")), QStringList{"44"});
        // A one-digit room still gets a two-digit address, as cards are read back.
        QCOMPARE(column(*s, QStringLiteral("SELECT Room_addr || '/' || RoomtypeA FROM room")), QStringList{"07/0"});

        req.first = QStringLiteral("8");
        req.roomType = QStringLiteral("Suite");
        req.subroomShown = true;
        // The lower-case letter is stored as "B", and the Suite type gives RoomtypeA "1" where the
        // plain type gave "0".
        req.subroom = QStringLiteral("b");
        QVERIFY(RoomSetup::addRooms(*s, req).ok());
        QCOMPARE(column(*s, QStringLiteral("SELECT Subroom || '/' || RoomtypeA FROM room WHERE Room_name='8'")),
                 QStringList{"B/1"});

        // A typed floor that is no number stops the save before anything is stored.
        req.first = QStringLiteral("9");
        req.subroomShown = false;
        // "B1" has no floor address, so the request is refused and the count stays at the two
        // rooms stored before.
        req.floor = QStringLiteral("B1");
        const Result<AddRoomsReport> bad = RoomSetup::addRooms(*s, req);
        QVERIFY(!bad.ok());
        QCOMPARE(s->dm.rowCount(QStringLiteral("room")), 2);
    }

    void buildingAddresses_data() { TESSAVANE_DB_ENGINES() }
    void buildingAddresses()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = start(home);
        // The lowest free address of the list is taken, not the next after the highest.
        s->dm.exec(QStringLiteral("INSERT INTO building(building_name,building_addr) VALUES('A','1'),('C','3')"));
        QVERIFY(RoomSetup::addRooms(*s, range(QStringLiteral("B"), QStringLiteral("101"))).ok());
        QCOMPARE(RoomSetup::buildingAddress(*s, QStringLiteral("B")), QStringLiteral("2"));

        // Fills addresses 4 to 16; with A, B and C that leaves none of 1..16 free.
        for (int a = 4; a <= 16; ++a)
            s->dm.exec(QStringLiteral("INSERT INTO building(building_name,building_addr) VALUES(?,?)"),
                       {QStringLiteral("X%1").arg(a), QString::number(a)});
        // With no address free, the rooms are still stored, but the report carries the MsgNoZ
        // warning and no building or floor row is written for Full.
        const Result<AddRoomsReport> r =
            RoomSetup::addRooms(*s, range(QStringLiteral("Full"), QStringLiteral("201"), QStringLiteral("202")));
        QVERIFY(r.ok());
        QCOMPARE(r->notice.key, QStringLiteral("MsgNoZ"));
        QCOMPARE(r->notice.icon, HintIcon::Warning);
        QCOMPARE(r->stored, QStringList({"201", "202"}));
        QCOMPARE(column(*s, QStringLiteral("SELECT count(*) FROM room WHERE Building_name='Full'")), QStringList{"2"});
        QCOMPARE(column(*s, QStringLiteral("SELECT count(*) FROM building WHERE building_name='Full'")),
                 QStringList{"0"});
        QCOMPARE(column(*s, QStringLiteral("SELECT count(*) FROM floor WHERE building_name='Full'")), QStringList{"0"});

        // An address above 16 in the list is never given out.
        s->dm.exec(QStringLiteral("INSERT INTO build(building_addr) VALUES('17')"));
        const Result<AddRoomsReport> r2 = RoomSetup::addRooms(*s, range(QStringLiteral("Full"), QStringLiteral("203")));
        QCOMPARE(r2->notice.key, QStringLiteral("MsgNoZ"));
    }

    void roomIdsUnique_data() { TESSAVANE_DB_ENGINES() }
    void roomIdsUnique()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = start(home);
        // Every value the draw can give is taken but two: new rooms must still get ids of their own.
        {
            TDm::Transaction tx(s->dm);
            for (int id = 0; id <= 2095; ++id)
                if (id != 3 && id != 1000)
                    s->dm.exec(QStringLiteral("INSERT INTO room(id,Building_name,Floor_name,Room_name,Room_addr) "
                                              "VALUES(?,'Old','1',?,'00')"),
                               {QString::number(id), QString::number(id)});
            tx.commit();
        }
        QVERIFY(
            RoomSetup::addRooms(*s, range(QStringLiteral("Main"), QStringLiteral("101"), QStringLiteral("104"))).ok());
        const QStringList ids = column(*s, QStringLiteral("SELECT id FROM room WHERE Building_name='Main'"));
        QCOMPARE(ids.size(), 4);
        // 2094 old rooms plus 4 new make 2098 rows; as many distinct ids shows that none of the
        // new ids repeats an old one or each other.
        QCOMPARE(column(*s, QStringLiteral("SELECT count(DISTINCT id) FROM room")), QStringList{"2098"});

        // Deleting one room by its id leaves every other room, and the building and floor rows.
        const QString victim =
            column(*s, QStringLiteral("SELECT id FROM room WHERE Building_name='Main' AND Room_name='102'")).value(0);
        // deleteRoom returns the number of rows removed: one for a real id, zero for an empty id.
        QCOMPARE(RoomSetup::deleteRoom(*s, victim), 1);
        QCOMPARE(column(*s, QStringLiteral("SELECT Room_name FROM room WHERE Building_name='Main' ORDER BY Room_name")),
                 QStringList({"101", "103", "104"}));
        QCOMPARE(RoomSetup::deleteRoom(*s, QString()), 0);
        // Only Main has a floor row; the Old rooms were inserted without one, and deleting a room
        // leaves Main's floor in place.
        QCOMPARE(s->dm.rowCount(QStringLiteral("floor")), 1);
    }

    void deleteFloorsAndBuildings_data() { TESSAVANE_DB_ENGINES() }
    void deleteFloorsAndBuildings()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = start(home);
        QVERIFY(
            RoomSetup::addRooms(*s, range(QStringLiteral("Main"), QStringLiteral("101"), QStringLiteral("102"))).ok());
        QVERIFY(
            RoomSetup::addRooms(*s, range(QStringLiteral("Main"), QStringLiteral("201"), QStringLiteral("202"))).ok());
        QVERIFY(RoomSetup::addRooms(*s, range(QStringLiteral("Annex"), QStringLiteral("101"))).ok());

        // Main has floors "1" and "2" (from 101 and 201). Deleting floor 1 returns false because
        // the building still has floor 2, which stays listed.
        QCOMPARE(RoomSetup::deleteFloor(*s, QStringLiteral("Main"), QStringLiteral("1")), false);
        QCOMPARE(RoomSetup::floors(*s, QStringLiteral("Main")), QStringList{"2"});
        QCOMPARE(RoomSetup::buildings(*s), QStringList({"Main", "Annex"}));
        // Deleting Main's last floor returns true and removes the building too, so only Annex is
        // listed.
        QCOMPARE(RoomSetup::deleteFloor(*s, QStringLiteral("Main"), QStringLiteral("2")), true);
        QCOMPARE(RoomSetup::buildings(*s), QStringList{"Annex"});
        QCOMPARE(column(*s, QStringLiteral("SELECT count(*) FROM room WHERE Building_name='Main'")), QStringList{"0"});

        // Deleting Annex removes its rooms, its floor and its building row, leaving all three
        // tables empty.
        RoomSetup::deleteBuilding(*s, QStringLiteral("Annex"));
        QCOMPARE(s->dm.rowCount(QStringLiteral("room")), 0);
        QCOMPARE(s->dm.rowCount(QStringLiteral("floor")), 0);
        QCOMPARE(s->dm.rowCount(QStringLiteral("building")), 0);
        // The freed address is given out again.
        QVERIFY(RoomSetup::addRooms(*s, range(QStringLiteral("New"), QStringLiteral("101"))).ok());
        QCOMPARE(RoomSetup::buildingAddress(*s, QStringLiteral("New")), QStringLiteral("1"));
    }

    void gridAndTypes_data() { TESSAVANE_DB_ENGINES() }
    void gridAndTypes()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = start(home);
        // The type is trimmed before storing, so "Suite" is then refused as a duplicate and a
        // blank name is refused outright.
        QVERIFY(RoomTypes::add(*s, QStringLiteral(" Suite ")));
        QVERIFY(!RoomTypes::add(*s, QStringLiteral("Suite")));
        QVERIFY(!RoomTypes::add(*s, QStringLiteral("  ")));
        QVERIFY(RoomTypes::add(*s, QStringLiteral("Twin")));
        // A rename onto a name that already exists is refused; a rename to a new name succeeds.
        QVERIFY(!RoomTypes::rename(*s, QStringLiteral("Twin"), QStringLiteral("Suite")));
        QVERIFY(RoomTypes::rename(*s, QStringLiteral("Twin"), QStringLiteral("Double")));
        // Stored types come first in the choices, in the order added, followed by the plain type
        // word.
        QCOMPARE(RoomSetup::roomTypeChoices(*s).mid(0, 3), QStringList({"Suite", "Double", kPlain}));

        QVERIFY(
            RoomSetup::addRooms(*s, range(QStringLiteral("Main"), QStringLiteral("109"), QStringLiteral("110"))).ok());
        QVERIFY(RoomSetup::addRooms(*s, range(QStringLiteral("Main"), QStringLiteral("1001"))).ok());
        // Removing the type afterwards does not touch the rooms: each one still reads back as
        // "Suite".
        QVERIFY(RoomTypes::remove(*s, QStringLiteral("Suite")));
        // Rooms keep the type word they were stored with.
        QStringList names;
        for (const RoomRow &r : RoomSetup::rooms(*s, QStringLiteral("Main"))) {
            names << r.room;
            QCOMPARE(r.roomType, QStringLiteral("Suite"));
        }
        // The order is not plain text order, which would put "1001" before "109".
        QCOMPARE(names, QStringList({"109", "110", "1001"}));
        // Only 1001 falls on floor "10" (the first two of its four digits); 109 and 110 are on
        // floor "1".
        QCOMPARE(RoomSetup::rooms(*s, QStringLiteral("Main"), QStringLiteral("10")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRooms)
#include "test_rooms.moc"
