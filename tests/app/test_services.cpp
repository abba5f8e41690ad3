// The shell's services without windows: the room board, the first operator, the lock upgrade.
#include <QSqlRecord>
#include <QTest>

#include "app/first_operator.h"
#include "app/lock_upgrade.h"
#include "app/operator_auth.h"
#include "app/room_board.h"
#include "support/app_fixtures.h"
#include "support/temp_home.h"

class TestServices : public QObject {
    Q_OBJECT

private slots:
    // Rows pin the picture rule. Status 1 gives 0, 2 gives 1 and 3 gives 2, while 0, null or empty
    // text gives -1. A non-blank lock turns vacant into 10 and occupied into 11, and with a lock
    // status 0 also gives 10. When shown is false the status is ignored: 0 without a lock, 10 with
    // one. A lock of only spaces counts as none, so status 2 with "  " still gives 1.
    void pictureRule_data()
    {
        QTest::addColumn<QVariant>("sta");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("icon");
        QTest::newRow("vacant") << QVariant(1) << QString() << true << 0;
        QTest::newRow("occupied") << QVariant(2) << QString() << true << 1;
        QTest::newRow("status 0") << QVariant(0) << QString() << true << -1;
        QTest::newRow("status null") << QVariant() << QString() << true << -1;
        QTest::newRow("status empty text") << QVariant(QString()) << QString() << true << -1;
        QTest::newRow("status 3") << QVariant(3) << QString() << true << 2;
        QTest::newRow("lock vacant") << QVariant(1) << QStringLiteral("L1") << true << 10;
        QTest::newRow("lock occupied") << QVariant(2) << QStringLiteral("L1") << true << 11;
        QTest::newRow("lock status 0") << QVariant(0) << QStringLiteral("L1") << true << 10;
        QTest::newRow("hidden occupied") << QVariant(2) << QString() << false << 0;
        QTest::newRow("hidden status 0") << QVariant(0) << QString() << false << 0;
        QTest::newRow("hidden lock occupied") << QVariant(2) << QStringLiteral("L1") << false << 10;
        QTest::newRow("blank lock is no lock") << QVariant(2) << QStringLiteral("  ") << true << 1;
    }
    // Each row's status, lock and shown flag go through RoomBoard::pictureFor, and the result must
    // equal the row's icon exactly.
    void pictureRule()
    {
        QFETCH(QVariant, sta);
        QFETCH(QString, lock);
        QFETCH(bool, shown);
        QFETCH(int, icon);
        QCOMPARE(RoomBoard::pictureFor(sta, lock, shown), icon);
    }

    // TESSAVANE_DB_ENGINES must define the bool column postgres that the test fetches, and the
    // test runs once for each of its rows.
    void boardOrderGroupsAndSummary_data() { TESSAVANE_DB_ENGINES(); }
    void boardOrderGroupsAndSummary()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        fx::addBuilding(*s, QStringLiteral("A"));
        fx::addBuilding(*s, QStringLiteral("B"));
        // Inserted out of order; 2 must come before 10, and floors group by runs in board order.
        fx::addRoom(*s, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("Twin"), 2);
        fx::addRoom(*s, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Single"), 1);
        fx::addRoom(*s, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("201"), QStringLiteral("Suite"), 1,
                    QStringLiteral("LK-9"));
        fx::addRoom(*s, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("200"), QStringLiteral("Suite"), 0);
        fx::addRoom(*s, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("Single"), 1);
        fx::addRoom(*s, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Single"), 2);

        // Building A with no floor filter and shown true, so the room in building B must be left
        // out.
        RoomBoard::Board b = RoomBoard::load(s->dm, QStringLiteral("A"), {}, true);
        QStringList names;
        QList<int> icons, groups;
        for (const auto &it : b.items) {
            names << it.roomName;
            icons << it.icon;
            groups << it.group;
        }
        // Room names sort as numbers within a floor, so 2, 9, 10 come first and floor 2 follows.
        // Room 10 has status 2 and gives icon 1, 200 has status 0 and gives -1, and 201 is vacant
        // with LK-9 and gives 10. Group numbers rise by one at each new floor run, 0 then 1.
        QCOMPARE(names, (QStringList{"2", "9", "10", "200", "201"}));
        QCOMPARE(icons, (QList<int>{0, 0, 1, -1, 10}));
        QCOMPARE(groups, (QList<int>{0, 0, 0, 1, 1}));
        QCOMPARE(b.items[4].lockId, QStringLiteral("LK-9"));
        // The caption joins room name and type with CR LF, and roomOfCaption takes back the part
        // before that break.
        QCOMPARE(b.items[0].caption(), QStringLiteral("2\r\nSingle"));
        QCOMPARE(RoomBoard::Item::roomOfCaption(b.items[0].caption()), QStringLiteral("2"));
        // Status 1 counts as vacant, everything else (0 included) as occupied.
        QCOMPARE(b.total(), 5);
        QCOMPARE(b.vacant, 3);
        QCOMPARE(b.occupied, 2);
        // Each of the three message texts is followed by its count and three spaces, with none
        // after the last: total 5, occupied 2, vacant 3.
        QCOMPARE(RoomBoard::summary(*s, b), s->msg("MsgFJS") + "5   " + s->msg("MsgRZ") + "2   " + s->msg("MsgKF") + "3");

        // Floor 2 only, with shown false, so room 200 at status 0 now shows 0 instead of -1, and
        // the locked 201 shows 10.
        b = RoomBoard::load(s->dm, QStringLiteral("A"), QStringLiteral("2"), false);
        QCOMPARE(b.total(), 2);
        QCOMPARE(b.items[0].icon, 0);
        QCOMPARE(b.items[1].icon, 10);

        // A room name with a quote in it is a value like any other.
        fx::addRoom(*s, QStringLiteral("O'Hara"), QStringLiteral("1"), QStringLiteral("1"));
        // The quoted building name has to reach the query as a bound value for the one room to be
        // counted.
        QCOMPARE(RoomBoard::load(s->dm, QStringLiteral("O'Hara"), {}, true).total(), 1);
    }

    void roomInfoShowsTheGuestInTheDeskPattern()
    {
        TempHome home;
        auto s = home.startSession();
        // With the desk pattern set, the stored check-out, which is year first, must come back day
        // first with its time part kept unchanged.
        s->settings.setDatePattern(QStringLiteral("dd/mm/yyyy"));
        fx::addRoom(*s, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("Twin"), 2, {},
                    QStringLiteral("2026-12-14 12:00:00"));
        // The guest's name and ID are written straight into the room row with bound parameters
        // before info reads them back.
        s->dm.exec(QStringLiteral("UPDATE room SET UserName=?, UserId=? WHERE room_name=?"),
                   {QStringLiteral("Ann"), QStringLiteral("X1"), QStringLiteral("101")});
        const RoomBoard::RoomInfo i = RoomBoard::info(*s, QStringLiteral("A"), QStringLiteral("101"));
        QVERIFY(i.found);
        QCOMPARE(i.userName, QStringLiteral("Ann"));
        QCOMPARE(i.checkOut, QStringLiteral("14/12/2026 12:00:00"));
        // An unknown room gives a RoomInfo whose found flag is false, and no error is raised.
        QVERIFY(!RoomBoard::info(*s, QStringLiteral("A"), QStringLiteral("999")).found);
    }

    void firstOperator_data() { TESSAVANE_DB_ENGINES(); }
    void firstOperator()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        // A fresh home has no operator yet, so the first-operator step is needed.
        QVERIFY(FirstOperator::needed(s->dm));

        // An ID that trims to nothing or an empty password gives Empty, and differing passwords
        // give Mismatch in the FirstStart section. None of these adds a row, so needed stays true.
        QCOMPARE(FirstOperator::create(s->dm, {QStringLiteral(" "), {}, QStringLiteral("pw"), QStringLiteral("pw")}).key,
                 QStringLiteral("Empty"));
        QCOMPARE(FirstOperator::create(s->dm, {QStringLiteral("1"), {}, QString(), QString()}).key, QStringLiteral("Empty"));
        const Outcome mismatch = FirstOperator::create(s->dm, {QStringLiteral("1"), {}, QStringLiteral("pw"), QStringLiteral("pv")});
        QCOMPARE(mismatch.key, QStringLiteral("Mismatch"));
        QCOMPARE(mismatch.section, QStringLiteral("FirstStart"));
        QVERIFY(FirstOperator::needed(s->dm));

        // The ID " 001 " is stored as "001", and " s3cret " matches "s3cret", so both fields are
        // trimmed before they are checked.
        const Outcome made = FirstOperator::create(
            s->dm, {QStringLiteral(" 001 "), QStringLiteral("Desk"), QStringLiteral(" s3cret "), QStringLiteral("s3cret")});
        QVERIFY(made.ok);
        QCOMPARE(made.key, QStringLiteral("Created"));
        QVERIFY(!FirstOperator::needed(s->dm));
        // Stored as a hash, never as the text typed.
        const QString stored = s->dm.lookup(QStringLiteral("SELECT staff_passwrd FROM staff WHERE staff_ID=?"),
                                            {QStringLiteral("001")}, QStringLiteral("staff_passwrd"));
        QVERIFY(OperatorAuth::isHash(stored));
        // The first operator must hold every permission from F1 to F14; QVERIFY2 prints the number
        // of any one that fails.
        for (int i = 1; i <= 14; ++i)
            QVERIFY2(s->dm.Get_permissionFS(QStringLiteral("001"), QStringLiteral("F%1").arg(i)), qPrintable(QString::number(i)));
        // Logging in with the typed password checks it against the stored hash and fills in the
        // session's operator name.
        QVERIFY(OperatorAuth::login(*s, QStringLiteral("001"), QStringLiteral("s3cret")).ok);
        QCOMPARE(s->OperatorName, QStringLiteral("Desk"));

        // Never a second time.
        const Outcome again =
            FirstOperator::create(s->dm, {QStringLiteral("002"), {}, QStringLiteral("x"), QStringLiteral("x")});
        QVERIFY(!again.ok);
        QCOMPARE(again.key, QStringLiteral("Msg34"));
        QCOMPARE(s->dm.rowCount(QStringLiteral("staff")), 1);
    }

    // A row from an older file holds the password as typed: it is accepted once and rewritten.
    void plainPasswordIsRewrittenAsAHash_data() { TESSAVANE_DB_ENGINES(); }
    void plainPasswordIsRewrittenAsAHash()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        // The row is inserted with raw SQL so that its password is plain text, as an older file
        // would hold it.
        s->dm.exec(QStringLiteral("INSERT INTO staff(staff_ID,staff_name,staff_code,staff_passwrd) VALUES(?,?,?,?)"),
                   {QStringLiteral("7"), QStringLiteral("Old"), QString(), QStringLiteral("door")});
        const auto stored = [&] {
            return s->dm.lookup(QStringLiteral("SELECT staff_passwrd FROM staff WHERE staff_ID=?"), {QStringLiteral("7")},
                                QStringLiteral("staff_passwrd"));
        };

        // A wrong password changes nothing.
        QCOMPARE(OperatorAuth::login(*s, QStringLiteral("7"), QStringLiteral("doors")).key, QStringLiteral("Msg33"));
        // After the failed attempt the stored text is unchanged and no operator is set on the
        // session.
        QCOMPARE(stored(), QStringLiteral("door"));
        QVERIFY(s->OperatorID.isEmpty());

        // Both the ID and the password are trimmed before the lookup and the comparison.
        QVERIFY(OperatorAuth::login(*s, QStringLiteral(" 7 "), QStringLiteral(" door ")).ok);
        QCOMPARE(s->OperatorID, QStringLiteral("7"));
        QCOMPARE(s->OperatorName, QStringLiteral("Old"));
        // The successful plain login has replaced the stored text with a hash that does not
        // contain the password.
        const QString hash = stored();
        QVERIFY(OperatorAuth::isHash(hash));
        QVERIFY(!hash.contains(QStringLiteral("door")));

        // From now on the hash answers; it is not rewritten again, and its own text is no password.
        QVERIFY(OperatorAuth::login(*s, QStringLiteral("7"), QStringLiteral("door")).ok);
        QCOMPARE(stored(), hash);
        // The stored hash, sent as a password, is refused, so a hash row is only ever checked
        // through hashing.
        QCOMPARE(OperatorAuth::login(*s, QStringLiteral("7"), hash).key, QStringLiteral("Msg33"));
        QCOMPARE(OperatorAuth::login(*s, QStringLiteral("7"), QStringLiteral("doors")).key, QStringLiteral("Msg33"));
        // Salted: the same password never gives the same text twice.
        QVERIFY(OperatorAuth::hashPassword(QStringLiteral("door")) != OperatorAuth::hashPassword(QStringLiteral("door")));
    }

    void lockUpgrade()
    {
        TempHome home;
        auto s = home.startSession();
        // A freshly made schema already has the lock columns, so run reports the no-upgrade
        // literal.
        QVERIFY(!LockUpgrade::needed(s->dm));
        QCOMPARE(LockUpgrade::run(s->dm).literal, QStringLiteral("不需要"));

        // A file from before the Bluetooth locks.
        s->dm.exec(QStringLiteral("ALTER TABLE room DROP COLUMN lockId"));
        s->dm.exec(QStringLiteral("ALTER TABLE room DROP COLUMN lockMac"));
        s->dm.exec(QStringLiteral("DROP TABLE BleLogin"));
        fx::addBuilding(*s, QStringLiteral("A"));
        // Only the basic columns are given because the lock columns no longer exist.
        s->dm.exec(QStringLiteral("INSERT INTO room(id,Building_name,Floor_name,Room_name,room_sta) VALUES('1','A','1','101',2)"));
        QVERIFY(LockUpgrade::needed(s->dm));
        // The board reads such a file too.
        QCOMPARE(RoomBoard::load(s->dm, QStringLiteral("A"), {}, true).items.value(0).icon, 1);

        const Outcome o = LockUpgrade::run(s->dm);
        QVERIFY(o.ok);
        QCOMPARE(o.literal, QStringLiteral("升级成功"));
        QCOMPARE(o.caption, QStringLiteral("提示"));
        QVERIFY(!LockUpgrade::needed(s->dm));
        // The upgrade brings back lockMac and creates BleLogin with exactly one row whose auto
        // field is "F".
        QVERIFY(s->dm.database().record(QStringLiteral("room")).indexOf(QStringLiteral("lockMac")) >= 0);
        QCOMPARE(s->dm.lookup(QStringLiteral("SELECT * FROM BleLogin"), {}, QStringLiteral("auto")), QStringLiteral("F"));
        QCOMPARE(s->dm.rowCount(QStringLiteral("BleLogin")), 1);

        // A second run is not ok, reports the same no-upgrade literal as before, and adds no
        // second BleLogin row.
        const Outcome second = LockUpgrade::run(s->dm);
        QVERIFY(!second.ok);
        QCOMPARE(second.literal, QStringLiteral("不需要"));
        QCOMPARE(s->dm.rowCount(QStringLiteral("BleLogin")), 1);
    }
};

QTEST_MAIN(TestServices)
#include "test_services.moc"
