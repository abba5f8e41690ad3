/*
 * Tests the card register and room-status helpers of TDm. The register records issued cards in the
 * blacklist table from a 48-byte card image and deletes them. The helpers mark listed rooms
 * occupied, keep an issue log, sweep guest cards whose stay has ended, and rewrite typed times
 * into the stored pattern. The rooms helper seeds three free rooms in building A, whose status the
 * tests change and sta reads back.
 */
#include <QSqlQuery>
#include <QTest>

#include "support/temp_home.h"

class TestRegister : public QObject {
    Q_OBJECT

private:
    // A 48-byte image whose bytes 4-6 read 111111 and bytes 9-11 read 999999.
    static QStringList image()
    {
        // The image is 48 bytes held as two-digit hex strings, all "00" except the two number
        // fields.
        QStringList img(48, QStringLiteral("00"));
        for (int i = 4; i <= 6; ++i)
            img[i] = QStringLiteral("11");
        for (int i = 9; i <= 11; ++i)
            img[i] = QStringLiteral("99");
        return img;
    }
    static void rooms(TDm &dm)
    {
        int id = 1;
        for (const char *r : {"101", "102", "103"})
            dm.exec("INSERT INTO room (id, Building_name, Floor_name, Room_name, Room_addr, room_sta) "
                    "VALUES (?, 'A', '1', ?, '01', 1)",
                    {QString::number(id++), QString::fromLatin1(r)});
    }
    static QString sta(TDm &dm, const QString &room)
    {
        return dm.lookup("SELECT room_sta FROM room WHERE room_name=?", {room}, "room_sta");
    }

private Q_SLOTS:
    void registerRows_data() { TESSAVANE_DB_ENGINES(); }
    void registerRows()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        TDm &dm = s->dm;
        const QString guest = s->text("Cardtype", "P7");

        // ReplaceFlag "01" marks a pending replacement. Registering the card resets it to "00" and
        // clears the box flag passed by pointer.
        s->issue.ReplaceFlag = "01";
        bool box = true;
        // The Master card takes its number from bytes 4-6 (111111). The "NULL" strings give it SQL
        // NULL check-in and check-out.
        dm.Pro_BlackList(image(), s->issue, "E1", "Mary O'Hara", "Floor 2", "Master", "NULL", "NULL", &box, "A");
        QCOMPARE(s->issue.ReplaceFlag, QStringLiteral("00"));
        QVERIFY(!box);
        // The guest card takes its number from bytes 9-11 (999999) and keeps its times; a null box
        // pointer is accepted.
        dm.Pro_BlackList(image(), s->issue, "G1", "Guest", "101", guest, "2026-12-12 10:00:00", "2026-12-14 12:00:00",
                         nullptr, "A");

        QSqlQuery q = dm.exec("SELECT * FROM blacklist ORDER BY Staff_ID");
        QVERIFY(q.next());
        QCOMPARE(q.value("Black_CardNo").toString(), QStringLiteral("111111"));
        QCOMPARE(q.value("Staff_name").toString(), QStringLiteral("Mary O'Hara"));
        QVERIFY(q.value("CheckIn").isNull());
        QVERIFY(q.value("CheckOut").isNull());
        // The issue time comes from the home clock, not from the arguments.
        QCOMPARE(q.value("Black_IssueTm").toString(), QStringLiteral("2026-12-12 10:00:00"));
        QVERIFY(q.next());
        QCOMPARE(q.value("Black_CardNo").toString(), QStringLiteral("999999"));
        QCOMPARE(q.value("CheckOut").toString(), QStringLiteral("2026-12-14 12:00:00"));

        // The "x" and "y" times are accepted. This row also carries 999999, so deleting that
        // number removes two rows and leaves only the Master row.
        dm.Pro_BlackList(image(), s->issue, "G2", "Guest 2", "102", guest, "x", "y", nullptr, "A");
        dm.DeleteBlackList("999999");
        QCOMPARE(dm.rowCount("blacklist"), 1);
    }

    void managementKinds()
    {
        TempHome home;
        auto s = home.startSession();
        QVERIFY(s->dm.isManagementKind("Master"));
        QVERIFY(s->dm.isManagementKind("Emergency"));
        QVERIFY(s->dm.isManagementKind("CR master card"));
        // The match is case-sensitive, so "master" is not a management kind.
        QVERIFY(!s->dm.isManagementKind("master"));
        QVERIFY(!s->dm.isManagementKind(s->text("Cardtype", "P7")));
    }

    void roomStatusLists_data()
    {
        QTest::addColumn<QString>("rooms");
        QTest::addColumn<QStringList>("occupied");
        QTest::newRow("list") << "101|102|" << QStringList{"101", "102"};
        QTest::newRow("single") << "101" << QStringList{"101"};
        // When the list has a separator, text after the last "|" is dropped, so only 101 changes;
        // a value without any separator is taken as one room.
        QTest::newRow("last without separator") << "101|102" << QStringList{"101"};
    }
    void roomStatusLists()
    {
        QFETCH(QString, rooms);
        QFETCH(QStringList, occupied);
        TempHome home;
        auto s = home.startSession();
        ::TestRegister::rooms(s->dm);
        // Status 2 marks a room occupied; rooms outside the list keep the status 1 they were
        // seeded with.
        s->dm.Change_RoomSta("A", rooms, 2);
        for (const char *r : {"101", "102", "103"})
            QCOMPARE(sta(s->dm, r), occupied.contains(r) ? QStringLiteral("2") : QStringLiteral("1"));
    }

    void issueLog_data() { TESSAVANE_DB_ENGINES(); }
    void issueLog()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        s->dm.AddIssueRecord("Guest", "101", "123456", "Ann", "Bob", "ID9", "2026-12-12 10:00:00",
                             "2026-12-13 12:00:00", home.clock.now());
        // The name found by card number is the second of the two names passed to AddIssueRecord.
        QCOMPARE(s->dm.FindIssuedUserName("123456"), QStringLiteral("Bob"));
        QCOMPARE(s->dm.FindIssuedUserName("000000"), QString());
        QCOMPARE(s->dm.lookup("SELECT * FROM IssCardRec", {}, "IssueCardTime"), QStringLiteral("2026-12-12 10:00:00"));
    }

    void sweep_data()
    {
        TESSAVANE_DB_ENGINES();
    }
    void sweep()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        TDm &dm = s->dm;
        rooms(dm);
        const QString guest = s->text("Cardtype", "P7");
        // Check-out one minute ago, one hour ahead, none at all, and a staff row.
        dm.exec("INSERT INTO blacklist (Black_CardNo, Black_Type, Black_RoomName, CheckOut) VALUES "
                "('1', ?, '101', '2026-12-12 09:59:00'), ('2', ?, '102', '2026-12-12 11:00:00'),"
                "('3', ?, '103', NULL), ('4', 'Master', '', NULL), ('5', 'OldLanguageGuest', '101', '2026-01-01 00:00:00')",
                {guest, guest, guest});
        // The room check-outs mirror the register: 101 ended one minute before the clock, 102 ends
        // an hour after it, and 103 has none.
        dm.exec("UPDATE room SET room_sta=2, CheckOut='2026-12-12 09:59:00' WHERE room_name='101'");
        dm.exec("UPDATE room SET room_sta=2, CheckOut='2026-12-12 11:00:00' WHERE room_name='102'");
        dm.exec("UPDATE room SET room_sta=2 WHERE room_name='103'");

        // With display off, the sweep returns false and only deletes register rows. Guest rows 1
        // (ended) and 3 (no check-out) go; 2 is still current, 4 is not a guest, and 5 has a
        // different type string, so its old check-out does not matter.
        QVERIFY(!dm.RefreshRoomSta(guest, false));
        QCOMPARE(dm.column("SELECT Black_CardNo FROM blacklist ORDER BY Black_CardNo", {}, "Black_CardNo"),
                 QStringList({"2", "4", "5"}));
        QCOMPARE(sta(dm, "101"), QStringLiteral("2"));  // display off: rooms left alone

        // With display on, it returns true and frees room 101, whose check-out has passed. 102 is
        // still current and 103 has no check-out, so both stay occupied.
        QVERIFY(dm.RefreshRoomSta(guest, true));
        QCOMPARE(sta(dm, "101"), QStringLiteral("1"));
        QCOMPARE(sta(dm, "102"), QStringLiteral("2"));
        QCOMPARE(sta(dm, "103"), QStringLiteral("2"));
    }

    void storedTimesFollowTheDatePattern()
    {
        TempHome home;
        home.setSetting("DateFormat", "dd/mm/yyyy");
        auto s = home.startSession();
        // With pattern dd/mm/yyyy, day-first input is rewritten year-first, and a date alone gets
        // 00:00:00.
        QCOMPARE(s->dm.toStoredTime("14/12/2026 12:00:00"), QStringLiteral("2026-12-14 12:00:00"));
        QCOMPARE(s->dm.toStoredTime("14/12/2026"), QStringLiteral("2026-12-14 00:00:00"));
        // Text already in the stored form and text that fits no pattern both come back unchanged.
        QCOMPARE(s->dm.toStoredTime("2026-12-14 12:00:00"), QStringLiteral("2026-12-14 12:00:00"));
        QCOMPARE(s->dm.toStoredTime("soon"), QStringLiteral("soon"));
    }
};

QTEST_GUILESS_MAIN(TestRegister)
#include "test_register.moc"
