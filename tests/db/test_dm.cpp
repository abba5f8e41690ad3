/*
 * Exercises the database layer TDm through sessions started in a TempHome. It covers creation of
 * the default database on first start, refusal of a bad database path, and acceptance of an older
 * file. It also covers the lookups between names and hex addresses, quoting, the one-time hotel
 * code, permission flags, transactions and the hex helpers. Tests with a postgres column run once
 * for each engine that TESSAVANE_DB_ENGINES lists, and smallHotel seeds the rows the lookups read.
 */
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "core/errors.h"
#include "db/schema.h"
#include "support/temp_home.h"

class TestDm : public QObject {
    Q_OBJECT

private:
    // Building A (address 1), floor 3 (address 3) with rooms 315 (15), 318 (18) and 300 (00).
    static void smallHotel(TDm &dm)
    {
        // Addresses are stored as decimal text. The lookups return them as two hex digits, so room
        // address "15" comes back as "0F".
        dm.exec("INSERT INTO building (building_name, building_addr) VALUES (?, ?)", {"A", "1"});
        dm.exec("INSERT INTO floor (building_name, floor_name, floor_addr) VALUES (?, ?, ?)", {"A", "3", "3"});
        int id = 1;
        for (const auto &[room, addr] : {std::pair{"315", "15"}, {"318", "18"}, {"300", "00"}})
            dm.exec("INSERT INTO room (id, Building_name, Floor_name, Room_name, Room_addr, Roomtype, RoomtypeA) "
                    "VALUES (?, 'A', '3', ?, ?, 'Suite', '1')",
                    {QString::number(id++), QString::fromLatin1(room), QString::fromLatin1(addr)});
    }

private Q_SLOTS:
    void firstStartCreatesDefaultDatabase()
    {
        TempHome home;
        QVERIFY(!QFile::exists(home.file("db/dabase.db")));
        auto s = home.startSession();
        QVERIFY(QFile::exists(home.file("db/dabase.db")));
        QCOMPARE(s->settings.value("DbasePth"), home.file("db/dabase.db"));
        QCOMPARE(s->dm.schemaVersion(), Schema::latestVersion());
        QCOMPARE(s->dm.rowCount("build"), 16);
        // Group is quoted because GROUP is an SQL keyword.
        QCOMPARE(s->dm.rowCount("\"Group\""), 250);
        QCOMPARE(s->dm.GetAuthCard_Code(), QStringLiteral("ffffff"));
        // These rows are defaults seeded when the database is created, read back by column name.
        QCOMPARE(s->dm.lookup("SELECT * FROM BleLogin", {}, "auto"), QStringLiteral("F"));
        QCOMPARE(s->dm.lookup("SELECT * FROM LossTab", {}, "EmergLoss"), QStringLiteral("0"));
        QVERIFY(s->dm.database().record("room").contains("lockId"));
        QVERIFY(s->dm.database().record("room").contains("lockMac"));
    }

    void missingDefaultDatabaseIsCreatedAgain()
    {
        TempHome home;
        home.startSession();
        // Removing the file between two starts checks that a missing default path is rebuilt and
        // seeded again, while a missing custom path fails, as the next test shows.
        QVERIFY(QFile::remove(home.file("db/dabase.db")));
        auto s = home.startSession();
        QCOMPARE(s->dm.rowCount("build"), 16);
        QCOMPARE(s->settings.value("DbasePth"), home.file("db/dabase.db"));
    }

    void badDatabasePathFailsAndResetsToDefault_data()
    {
        // There are four bad targets: no file, a text file, a valid SQLite file with unrelated
        // tables, and a zero-byte file. The flags are needed because an empty contents array alone
        // cannot tell "missing" apart from "empty".
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("foreignTables");
        QTest::addColumn<bool>("emptyFile");
        QTest::newRow("missing file") << QByteArray() << false << false;
        QTest::newRow("not a database") << QByteArray("this is a spreadsheet, not a database") << false << false;
        QTest::newRow("someone else's database") << QByteArray() << true << false;
        QTest::newRow("empty file") << QByteArray() << false << true;
    }
    void badDatabasePathFailsAndResetsToDefault()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, foreignTables);
        QFETCH(bool, emptyFile);
        TempHome home;
        const QString path = home.file("elsewhere/other.db");
        // Only rows with contents or the emptyFile flag get a file on disk; the missing-file row
        // leaves the path absent.
        if (!contents.isEmpty() || emptyFile)
            home.write("elsewhere/other.db", contents);
        if (foreignTables) {
            // The placeholder creates the elsewhere directory, which SQLite needs before it can
            // create the database file.
            home.write("elsewhere/.keep", "");
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery(db).exec("CREATE TABLE invoices (n INTEGER)");
            db.close();
        }
        // The connection is removed only after db has gone out of scope, so no QSqlDatabase handle
        // still refers to it.
        QSqlDatabase::removeDatabase("foreign");
        QByteArray before;
        // The bytes are captured before the start so the checks below can show the file was not
        // changed.
        if (QFile f(path); f.open(QIODevice::ReadOnly))
            before = f.readAll();
        home.setSetting("DbasePth", path);

        // The session is built directly instead of through startSession, because start is expected
        // to fail and its Outcome must be inspected.
        Session s(home.path(), home.clock, home.random);
        const Outcome o = s.start();
        QVERIFY(!o.ok);
        QCOMPARE(o.key, QStringLiteral("Msg1"));
        QVERIFY(!s.dm.isOpen());
        // After the failure, the setting points back at the default path, yet the default file is
        // not created by this start, as the last check shows.
        QCOMPARE(s.settings.value("DbasePth"), home.file("db/dabase.db"));
        // Never created, never overwritten.
        QFile f(path);
        if (contents.isEmpty() && !foreignTables && !emptyFile) {
            QVERIFY(!f.exists());
        } else {
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
        QVERIFY(!QFile::exists(home.file("db/dabase.db")));
    }

    void olderFileWithoutLockColumnsIsAccepted()
    {
        TempHome home;
        {
            auto s = home.startSession();
            // Dropping schema_version and both lock columns makes the file look older. The next
            // start reads it as version 1 and does not add the columns back.
            s->dm.exec("DROP TABLE schema_version");
            s->dm.exec("ALTER TABLE room DROP COLUMN lockMac");
            s->dm.exec("ALTER TABLE room DROP COLUMN lockId");
        }
        auto s = home.startSession();
        QCOMPARE(s->dm.schemaVersion(), 1);
        QVERIFY(!s->dm.database().record("room").contains("lockId"));
    }

    void lookups_data() { TESSAVANE_DB_ENGINES(); }
    void lookups()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        TDm &dm = s->dm;
        smallHotel(dm);
        // Building address 1, floor 3 and room 15 come back as zero-padded hex pairs joined with
        // "|".
        QCOMPARE(dm.GetBildA_FloorAddr_RoomAddr("A", "315"), QStringLiteral("01|03|0F|"));
        // The sixteen hex digits hold eight two-digit room addresses. 0F is 15 and 12 is 18, which
        // match 315 and 318, while the trailing 00 groups add nothing.
        QCOMPARE(dm.Get_RoomNoFromBuildAndRoomAddr("A", "3", "0F12000000000000"), QStringLiteral("315|318"));
        // When every group is 00, address 00 matches room 300.
        QCOMPARE(dm.Get_RoomNoFromBuildAndRoomAddr("A", "3", "0000000000000000"), QStringLiteral("300"));
        // 63 is 99, an address no room has, so its slot stays empty between the two names.
        QCOMPARE(dm.Get_RoomNoFromBuildAndRoomAddr("A", "3", "0F63120000000000"), QStringLiteral("315||318"));
        QCOMPARE(dm.Get_BuildNmFromBuildAddr("01"), QStringLiteral("A"));
        // Both "01" and "001" find building A, whose stored address is "1".
        QCOMPARE(dm.Get_BuildNmFromBuildAddr1("001"), QStringLiteral("A"));
        QCOMPARE(dm.Get_FloorNmFromBuildAndFloor("A", "03"), QStringLiteral("3"));
        QCOMPARE(dm.Get_FloorNmA("A", "03"), QStringLiteral("3"));
        QCOMPARE(dm.GetRoomOfFloor("A", "318"), QStringLiteral("3"));
        QCOMPARE(dm.GetRoomTypeFromRoomNo("A", "318"), QStringLiteral("Suite"));
        // RoomtypeA is stored as '1' and reported as "True".
        QCOMPARE(dm.GetRoomTypeAFromRoomNo("A", "318"), QStringLiteral("True"));
        QCOMPARE(dm.GetRoomAddrFromRoomNo("A", "318"), QStringLiteral("12"));
        QCOMPARE(dm.GetRoomOfFloor("A", "999"), QString());
        // A hex lookup of a missing row is a conversion error that ends the command.
        QVERIFY_THROWS_EXCEPTION(CommandError, dm.Get_BuildAddrFromBuildNm("Nowhere"));
        QCOMPARE(dm.LoadFloorOfCombo("A"), QStringList({"3"}));
    }

    void quotesAndOrdering_data() { TESSAVANE_DB_ENGINES(); }
    void quotesAndOrdering()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        TDm &dm = s->dm;
        // The names are inserted in unsorted order, and one of them carries an apostrophe that
        // quoting must keep.
        for (const char *b : {"10", "9", "O'Hara House", " 9 ", "101"})
            dm.exec("INSERT INTO building (building_name, building_addr) VALUES (?, '2')", {QString::fromUtf8(b)});
        // Numeric names sort by value (9, 10, 101) ahead of text, and the padded " 9 " does not
        // produce a fifth entry.
        QCOMPARE(dm.buildingNames(), QStringList({"9", "10", "101", "O'Hara House"}));
        // The stored address '2' is returned as the hex pair "02".
        QCOMPARE(dm.Get_BuildAddrFromBuildNm("O'Hara House"), QStringLiteral("02"));
        // The doubled quote is SQL escaping, so the stored name holds one apostrophe. The lookup
        // joins it to the staff id with "/".
        dm.exec("INSERT INTO blacklist (Black_CardNo, Staff_ID, Staff_name) VALUES ('123456', 'P1', 'Mary O''Hara')");
        QCOMPARE(dm.Get_UserNmIDFromCardNo("123456"), QStringLiteral("P1/Mary O'Hara"));
        QCOMPARE(dm.Get_UserNmIDFromCardNo("654321"), QString());
    }

    void hotelCodeGivenOnce_data() { TESSAVANE_DB_ENGINES(); }
    void hotelCodeGivenOnce()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        s->dm.SetAuthCard_Code();
        const QString code = s->dm.GetAuthCard_Code();
        // The code is six decimal digits with a non-zero first digit.
        QVERIFY2(QRegularExpression("^[1-9][0-9]{5}$").match(code).hasMatch(), qPrintable(code));
        // A second call keeps the existing code, so the hotel code is set only once.
        s->dm.SetAuthCard_Code();
        QCOMPARE(s->dm.GetAuthCard_Code(), code);
    }

    void hotelCodeDigits()
    {
        // Whatever is drawn, every part has two digits and the code never starts with 0.
        TempHome home;
        auto s = home.startSession();
        for (quint32 seed = 0; seed < 200; ++seed) {
            // Resetting auth_code to the seeded 'ffffff' before each round makes SetAuthCard_Code
            // draw a new code.
            s->dm.exec("UPDATE syspar SET auth_code='ffffff'");
            RandomSource r(seed);
            // A second TDm on the same file draws from a RandomSource seeded with 0 to 199, so 200
            // different draws are checked.
            TDm dm(s->settings, home.clock, r);
            QVERIFY(dm.connect(home.file("db/dabase.db"), false).ok);
            dm.SetAuthCard_Code();
            const QString code = dm.GetAuthCard_Code();
            QVERIFY2(QRegularExpression("^[1-9][0-9]{5}$").match(code).hasMatch(), qPrintable(code));
        }
    }

    void permissions_data() { TESSAVANE_DB_ENGINES(); }
    void permissions()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        // Staff 7 has F1 granted (1) and F2 refused (0).
        s->dm.exec("INSERT INTO permission (staff_ID, staff_Name, F1, F2) VALUES ('7', 'Ann', 1, 0)");
        QVERIFY(s->dm.Get_permission("7", "F1").ok);
        // A refused flag yields ok false and catalogue key Msg34.
        const Outcome refused = s->dm.Get_permission("7", "F2");
        QVERIFY(!refused.ok);
        QCOMPARE(refused.key, QStringLiteral("Msg34"));
        QVERIFY(!s->dm.Get_permissionFS("8", "F1"));           // no row
        QVERIFY(!s->dm.Get_permissionFS("7", "F1; DROP"));     // not a flag name
        QVERIFY(!s->dm.Get_permissionFS("", "F1"));
    }

    void transactionIsAllOrNothing_data() { TESSAVANE_DB_ENGINES(); }
    void transactionIsAllOrNothing()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        try {
            // The exception leaves this scope before commit, so the transaction is rolled back,
            // and the first insert must be undone along with the failed one.
            TDm::Transaction tx(s->dm);
            s->dm.exec("INSERT INTO T_RoomType (RoomType) VALUES ('Suite')");
            s->dm.exec("INSERT INTO no_such_table VALUES (1)");
            tx.commit();
            QFAIL("the statement should have failed");
        } catch (const DbError &) {
        }
        // Zero rows shows that the successful insert was undone together with the failed one.
        QCOMPARE(s->dm.rowCount("T_RoomType"), 0);
        {
            // The same insert, committed inside the scope, stays.
            TDm::Transaction tx(s->dm);
            s->dm.exec("INSERT INTO T_RoomType (RoomType) VALUES ('Suite')");
            tx.commit();
        }
        QCOMPARE(s->dm.rowCount("T_RoomType"), 1);
    }

    void hexConversions()
    {
        // DecToHex2 yields two upper-case digits: 15 gives 0F and 255 gives FF.
        QCOMPARE(TDm::DecToHex2("15"), QStringLiteral("0F"));
        QCOMPARE(TDm::DecToHex2("255"), QStringLiteral("FF"));
        // HexToDec accepts lower-case hex digits.
        QCOMPARE(TDm::HexToDec("0f"), QStringLiteral("15"));
        QCOMPARE(TDm::HexToDec("FF"), QStringLiteral("255"));
        // Empty input and non-hex digits throw CommandError instead of returning a value.
        QVERIFY_THROWS_EXCEPTION(CommandError, TDm::DecToHex2(""));
        QVERIFY_THROWS_EXCEPTION(CommandError, TDm::HexToDec("zz"));
    }
};

QTEST_GUILESS_MAIN(TestDm)
#include "test_dm.moc"
