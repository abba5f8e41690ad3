/*
 * Checks how room groups are created, extended, listed and deleted, and how the location picker
 * lists buildings, floors, rooms and groups. Most tests build the same small hotel through
 * RoomSetup::addRooms and then call GroupSetup or LocationPicker on that session. Some steps write
 * into the groups or room tables with plain SQL to set up cases the setup code would not produce
 * itself, such as groups from an older installation or rooms marked by assign_group. The members
 * helper reads the groups table directly, so checks do not depend on the listing code under test.
 * Tests with a _data function run once per database engine.
 */
#include <QSqlQuery>
#include <QtTest>

#include "setup/group_setup.h"
#include "setup/location_picker.h"
#include "support/temp_home.h"

namespace {

// Stores rooms first..last of the building, all of type Suite; the QVERIFY fails the test if
// addRooms reports an error.
void addRooms(Session &s, const QString &building, const QString &first, const QString &last)
{
    AddRoomsRequest r;
    r.building = building;
    r.first = first;
    r.last = last;
    r.roomType = QStringLiteral("Suite");
    QVERIFY(RoomSetup::addRooms(s, r).ok());
}

// Keeps only the room names of the rows, in the order given, so lists can be compared with
// QCOMPARE.
QStringList names(const QList<RoomRow> &rows)
{
    QStringList out;
    for (const RoomRow &r : rows)
        out << r.room;
    return out;
}

// Reads the members of one group straight from the groups table, sorted by group_room so the order
// is fixed.
QStringList members(const Session &s, const QString &group)
{
    QStringList out;
    QSqlQuery q =
        s.dm.exec(QStringLiteral("SELECT group_room FROM groups WHERE group_name=? ORDER BY group_room"), {group});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Two buildings: Main with floors 1 and 2, Annex with floor 1.
std::unique_ptr<Session> hotel(TempHome &home)
{
    // Gives seven rooms: Main 101-104 and 201-202, Annex 101-103.
    auto s = home.startSession();
    addRooms(*s, QStringLiteral("Main"), QStringLiteral("101"), QStringLiteral("104"));
    addRooms(*s, QStringLiteral("Main"), QStringLiteral("201"), QStringLiteral("202"));
    addRooms(*s, QStringLiteral("Annex"), QStringLiteral("101"), QStringLiteral("103"));
    return s;
}

}  // namespace

class TestGroups : public QObject {
    Q_OBJECT

private slots:
    void newGroupsAndMembers_data() { TESSAVANE_DB_ENGINES() }
    void newGroupsAndMembers()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = hotel(home);
        // Address 1 and 2 are taken by groups of an older installation; the next free one is used.
        s->dm.exec(QStringLiteral("INSERT INTO groups(building_name,group_name,group_addr,group_room) VALUES"
                                  "('Annex','Bar(1)','1','101'),('Annex','Spa(2)','2','102')"));
        // The name is trimmed and given the first free address: addresses 1 and 2 are already
        // used, so " Lobby " is stored as Lobby(3) with address 3.
        Result<SaveGroupReport> r = GroupSetup::saveGroup(
            *s, {QStringLiteral("Main"), QStringLiteral(" Lobby "), {QStringLiteral("101"), QStringLiteral("102")}});
        QVERIFY(r.ok());
        QCOMPARE(r->storedName, QStringLiteral("Lobby(3)"));
        QCOMPARE(r->address, QStringLiteral("3"));
        QVERIFY(r->newGroup);
        QCOMPARE(members(*s, QStringLiteral("Lobby(3)")), QStringList({"101", "102"}));

        // Choosing Lobby(3) and saving adds only the picks that are not yet members.
        r = GroupSetup::saveGroup(*s, {QStringLiteral("Main"),
                                       QStringLiteral("Lobby(3)"),
                                       {QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("201")}});
        QVERIFY(r.ok());
        QVERIFY(!r->newGroup);
        // Only 103 and 201 are new; 102 is reported apart as already a member and is not stored
        // twice.
        QCOMPARE(r->added, QStringList({"103", "201"}));
        QCOMPARE(r->alreadyMembers, QStringList{"102"});
        QCOMPARE(members(*s, QStringLiteral("Lobby(3)")), QStringList({"101", "102", "103", "201"}));
        QCOMPARE(GroupSetup::groupNames(*s, QStringLiteral("Main")), QStringList{"Lobby(3)"});
        QCOMPARE(GroupSetup::groupBuilding(*s, QStringLiteral("Lobby(3)")), QStringLiteral("Main"));

        // The two groups seeded into Annex make up its tree, first Bar(1) with its one room.
        const QList<GroupNode> tree = GroupSetup::tree(*s, QStringLiteral("Annex"));
        QCOMPARE(tree.size(), 2);
        QCOMPARE(tree.at(0).name, QStringLiteral("Bar(1)"));
        QCOMPARE(tree.at(0).rooms, QStringList{"101"});

        // Nothing picked: nothing stored. No name: Msg17.
        QVERIFY(GroupSetup::saveGroup(*s, {QStringLiteral("Main"), QStringLiteral("Pool"), {}}).ok());
        // The empty save succeeded yet made no group Pool, so Main still has one group.
        QCOMPARE(GroupSetup::groupNames(*s, QStringLiteral("Main")).size(), 1);
        // A name of only spaces counts as no name after trimming.
        r = GroupSetup::saveGroup(*s, {QStringLiteral("Main"), QStringLiteral("  "), {QStringLiteral("101")}});
        QCOMPARE(r.failure().key, QStringLiteral("Msg17"));
        QCOMPARE(r.failure().icon, HintIcon::Warning);
    }

    void namesUniqueAcrossBuildings_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("plain name") << "Bar";
        QTest::newRow("with an address") << "Bar(5)";
        QTest::newRow("other address") << "Bar(9)";
    }
    // Bar(5) already exists in Annex; typing Bar, Bar(5) or Bar(9) in Main is refused with Msg38
    // in each case, so the check covers every building and compares the name without its address.
    void namesUniqueAcrossBuildings()
    {
        QFETCH(QString, typed);
        TempHome home;
        auto s = hotel(home);
        s->dm.exec(QStringLiteral("INSERT INTO groups(building_name,group_name,group_addr,group_room) "
                                  "VALUES('Annex','Bar(5)','5','101')"));
        const Result<SaveGroupReport> r =
            GroupSetup::saveGroup(*s, {QStringLiteral("Main"), typed, {QStringLiteral("101")}});
        QVERIFY(!r.ok());
        QCOMPARE(r.failure().key, QStringLiteral("Msg38"));
        QCOMPARE(r.failure().icon, HintIcon::Warning);
        // Nothing was written: only the seeded row remains.
        QCOMPARE(s->dm.rowCount(QStringLiteral("groups")), 1);
    }

    void noFreeAddress()
    {
        TempHome home;
        auto s = hotel(home);
        s->dm.exec(QStringLiteral("DELETE FROM \"Group\" WHERE group_addr <> '1'"));
        QVERIFY(
            GroupSetup::saveGroup(*s, {QStringLiteral("Main"), QStringLiteral("Bar"), {QStringLiteral("101")}}).ok());
        const Result<SaveGroupReport> r =
            GroupSetup::saveGroup(*s, {QStringLiteral("Main"), QStringLiteral("Spa"), {QStringLiteral("102")}});
        // With the table prepared above, Bar is stored but the next group Spa is refused with
        // NoGroupAddr from the Extra section.
        QVERIFY(!r.ok());
        QCOMPARE(r.failure().section, QStringLiteral("Extra"));
        QCOMPARE(r.failure().key, QStringLiteral("NoGroupAddr"));
        // The refused group left no members and no rows.
        QCOMPARE(members(*s, QStringLiteral("Spa")), QStringList());
        QCOMPARE(s->dm.rowCount(QStringLiteral("groups")), 1);
    }

    void offeredRoomsAndDeletes_data() { TESSAVANE_DB_ENGINES() }
    void offeredRoomsAndDeletes()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = hotel(home);
        // Room 102 is marked Temp and 103 True; offeredRooms leaves out both.
        s->dm.exec(
            QStringLiteral("UPDATE room SET assign_group='Temp' WHERE Building_name='Main' AND Room_name='102'"));
        s->dm.exec(
            QStringLiteral("UPDATE room SET assign_group='True' WHERE Building_name='Main' AND Room_name='103'"));
        QCOMPARE(names(GroupSetup::offeredRooms(*s, QStringLiteral("Main"))),
                 QStringList({"101", "104", "201", "202"}));
        // The third argument narrows the list to one floor, here the rooms of floor 2.
        QCOMPARE(names(GroupSetup::offeredRooms(*s, QStringLiteral("Main"), QStringLiteral("2"))),
                 QStringList({"201", "202"}));
        // Clearing the Temp markers offers 102 again, while 103 marked True stays out.
        GroupSetup::resetTempMarkers(*s);
        QCOMPARE(names(GroupSetup::offeredRooms(*s, QStringLiteral("Main"))),
                 QStringList({"101", "102", "104", "201", "202"}));

        QVERIFY(GroupSetup::saveGroup(
                    *s, {QStringLiteral("Main"), QStringLiteral("Bar"), {QStringLiteral("101"), QStringLiteral("102")}})
                    .ok());
        QVERIFY(
            GroupSetup::saveGroup(
                *s, {QStringLiteral("Annex"), QStringLiteral("Spa"), {QStringLiteral("101"), QStringLiteral("102")}})
                .ok());
        // The question text holds the group and, when given, the room; an empty room gives only
        // the group name.
        QCOMPARE(GroupSetup::deleteQuestion(QStringLiteral("Bar(1)"), QStringLiteral("101")).suffix,
                 QStringLiteral(" 'Bar(1) (101) '?"));
        QCOMPARE(GroupSetup::deleteQuestion(QStringLiteral("Bar(1)"), {}).suffix, QStringLiteral(" 'Bar(1) '?"));
        // A room of another building with the same number stays in its own group.
        QCOMPARE(
            GroupSetup::deleteGroupRoom(*s, QStringLiteral("Main"), QStringLiteral("Bar(1)"), QStringLiteral("101")),
            1);
        QCOMPARE(members(*s, QStringLiteral("Bar(1)")), QStringList{"102"});
        QCOMPARE(members(*s, QStringLiteral("Spa(2)")), QStringList({"101", "102"}));
        // Deleting a group removes one row per member, here 2.
        QCOMPARE(GroupSetup::deleteGroup(*s, QStringLiteral("Spa(2)")), 2);
        QCOMPARE(GroupSetup::tree(*s, QStringLiteral("Annex")).size(), 0);
        // The freed address is given to the next new group.
        const Result<SaveGroupReport> r =
            GroupSetup::saveGroup(*s, {QStringLiteral("Annex"), QStringLiteral("Gym"), {QStringLiteral("103")}});
        // Spa(2) was deleted, so address 2 is free again and Gym gets it.
        QCOMPARE(r->storedName, QStringLiteral("Gym(2)"));
    }

    void picker_data() { TESSAVANE_DB_ENGINES() }
    void picker()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = hotel(home);
        QVERIFY(
            GroupSetup::saveGroup(*s, {QStringLiteral("Annex"), QStringLiteral("Spa"), {QStringLiteral("101")}}).ok());
        // Buildings come in the order Main, Annex, the order in which hotel added them.
        QCOMPARE(LocationPicker::buildings(*s), QStringList({"Main", "Annex"}));
        QCOMPARE(LocationPicker::lowerList(*s, PickerMode::StaffRoom, QStringLiteral("Annex")),
                 QStringList({"101", "102", "103"}));
        // In floor mode the list holds Main's floors, 1 and 2; building mode gives no lower list.
        QCOMPARE(LocationPicker::lowerList(*s, PickerMode::StaffFloor, QStringLiteral("Main")),
                 QStringList({"1", "2"}));
        QCOMPARE(LocationPicker::lowerList(*s, PickerMode::StaffBuilding, QStringLiteral("Main")), QStringList());
        QCOMPARE(LocationPicker::allGroups(*s), QStringList{"Spa(1)"});

        // A group picked in mode 4 makes its own building the current one.
        s->currentBuilding = QStringLiteral("Main");
        // chooseGroup returns the group's building and also stores it as the session's current
        // building.
        QCOMPARE(LocationPicker::chooseGroup(*s, QStringLiteral("Spa(1)")), QStringLiteral("Annex"));
        QCOMPARE(s->currentBuilding, QStringLiteral("Annex"));
        LocationPicker::chooseRoom(*s, QStringLiteral("102"));
        QCOMPARE(s->chosenRoom, QStringLiteral("102"));
    }

    // Runs without a database: appendTo works only on the given list.
    void pickerListLimit()
    {
        QStringList floors;
        for (int i = 1; i <= 8; ++i)
            QVERIFY(LocationPicker::appendTo(floors, QString::number(i)).ok);
        // A duplicate is not added even while there is room.
        floors.removeLast();
        // Appending 3 again reports ok but leaves the list at 7 entries.
        QVERIFY(LocationPicker::appendTo(floors, QStringLiteral("3")).ok);
        QCOMPARE(floors.size(), 7);
        QVERIFY(LocationPicker::appendTo(floors, QStringLiteral("8")).ok);
        // The list holds at most 8 entries; the ninth is refused with Msg39, the limit given as
        // suffix [8], and the list stays at 8.
        const Outcome ninth = LocationPicker::appendTo(floors, QStringLiteral("9"));
        QVERIFY(!ninth.ok);
        QCOMPARE(ninth.key, QStringLiteral("Msg39"));
        QCOMPARE(ninth.suffix, QStringLiteral("[8]"));
        QCOMPARE(ninth.icon, HintIcon::Warning);
        QCOMPARE(floors.size(), 8);
    }
};

QTEST_GUILESS_MAIN(TestGroups)
#include "test_groups.moc"
