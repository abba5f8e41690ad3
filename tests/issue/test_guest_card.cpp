/*
 * Issues guest cards through GuestCard::issue on a GuestDesk and checks the bytes written to the
 * simulated card, the database rows added or kept, and which failures stop an issue before
 * anything is written. image walks the byte-level differences between kinds of card from a data
 * table. The later tests cover validity times, the eight-room limit, database effects on success,
 * on a failed write and on failed recording, replacement of a lost card, card problems, the
 * elevator sector, and the command-line binary run against a saved card dump.
 */
#include <QProcess>
#include <QTest>

#include "card/card_image.h"
#include "guest_desk.h"

using Bytes = QMap<int, QString>;
// Registering GuestCommand as a metatype lets it be a QTest data column.
Q_DECLARE_METATYPE(GuestCommand)

class TestGuestCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The bytes that differ between the kinds of guest card, byte for byte.
    void image_data()
    {
        QTest::addColumn<GuestCommand>("command");
        QTest::addColumn<QString>("rooms");
        QTest::addColumn<QString>("options");  // letters: s = sub-rooms A and C, f = deadlock, r = replacing 123456
        // Maps an image byte index to two hex digits. Bytes not listed are checked only by the
        // checks every card shares, in image.
        QTest::addColumn<Bytes>("expected");
        QTest::newRow("single room") << GuestCommand::NewCard << "301" << ""
                                     << Bytes{{3, "0D"}, {4, "01"}, {5, "01"}, {6, "03"}, {8, "00"}, {12, "00"},
                                              {32, "01"}, {33, "00"}, {40, "00"}, {31, "00"}, {29, "07"}, {41, "53"}};
        // Rooms are written in the order typed, 302 then 301, as addresses 02 and 01, followed by
        // 00.
        QTest::newRow("room list") << GuestCommand::NewCard << "302|301|" << ""
                                   << Bytes{{5, "01"}, {6, "03"}, {32, "02"}, {33, "01"}, {34, "00"}};
        // Ticking sub-rooms A and C turns byte 8 from 01 into 0B for the suite 305, whose
        // RoomtypeA is 1.
        QTest::newRow("sub-rooms") << GuestCommand::NewCard << "305" << "s" << Bytes{{8, "0B"}, {32, "05"}};
        QTest::newRow("suite without sub-rooms ticked") << GuestCommand::NewCard << "305" << "" << Bytes{{8, "01"}};
        QTest::newRow("deadlock") << GuestCommand::NewCard << "301" << "f" << Bytes{{40, "01"}};
        // A duplicate differs from a new card in byte 4 (00 instead of 01).
        QTest::newRow("duplicate") << GuestCommand::Duplicate << "301" << "" << Bytes{{3, "0D"}, {4, "00"}, {12, "00"}};
        QTest::newRow("replacement") << GuestCommand::NewCard << "301" << "r"
                                     << Bytes{{4, "01"}, {12, "12"}, {13, "34"}, {14, "56"}};
        // With a pending replacement, the lost number 123456 goes into bytes 12-14 and byte 4 is
        // 01, even for a duplicate.
        QTest::newRow("duplicate after a pick") << GuestCommand::Duplicate << "301" << "r"
                                                << Bytes{{4, "01"}, {12, "12"}, {13, "34"}, {14, "56"}};
        QTest::newRow("normally open") << GuestCommand::NormallyOpen << "301" << "" << Bytes{{3, "80"}, {4, "00"}};
        // 0D + 01 + F0 + 63 = 0x161: only the low byte is kept.
        QTest::newRow("byte 28 overflow") << GuestCommand::NewCard << "24099" << ""
                                          << Bytes{{6, "F0"}, {32, "63"}, {28, "61"}};
    }
    void image()
    {
        QFETCH(GuestCommand, command);
        QFETCH(QString, rooms);
        QFETCH(QString, options);
        QFETCH(Bytes, expected);
        GuestDesk d;
        GuestCardRequest r = d.request(rooms);
        r.command = command;
        // Doors 1, 3 and 8 set bits 0, 2 and 7: 0x01 + 0x04 + 0x80 = 0x85.
        r.doors = {true, false, true, false, false, false, false, true};
        if (options.contains('s'))
            r.subRooms = {true, false, true, false};
        r.deadlock = options.contains('f');
        if (options.contains('r')) {
            d.s->issue.ReplaceFlag = "01";
            d.s->issue.ReplaceCardNo = "123456";
        }
        const GuestCardOutcome out = GuestCard::issue(*d.s, r);
        QCOMPARE(out.result, QStringLiteral("0"));
        QVERIFY(out.outcome.ok);
        QCOMPARE(out.outcome.key, QStringLiteral("Msg5"));

        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(d.byte(it.key()) == it.value(),
                     qPrintable(QStringLiteral("byte %1 is %2, not %3").arg(it.key()).arg(d.byte(it.key()), it.value())));
        // What every guest card carries.
        QCOMPARE(d.bytes(0, 3), d.s->dm.GetAuthCard_Code());
        QCOMPARE(d.byte(15), QStringLiteral("85"));  // doors 1, 3 and 8
        // Bytes 9-11 hold the card number that the outcome reports.
        QCOMPARE(d.bytes(9, 3), out.cardNo);
        QCOMPARE(d.bytes(44, 4), QStringLiteral("01010205"));
        QString sum;
        int total = 0;
        // Byte 28 must be the low byte of the sum of these twelve bytes, and the CRC covers the
        // same bytes as one hex string.
        for (int k : {3, 5, 6, 7, 32, 33, 34, 35, 36, 37, 38, 39}) {
            sum += d.byte(k);
            total += d.byte(k).toInt(nullptr, 16);
        }
        QCOMPARE(d.byte(28), QStringLiteral("%1").arg(total & 0xFF, 2, 16, QLatin1Char('0')).toUpper());
        const QString crc = Crc16Hex(sum);
        // The CRC's high byte is stored at 43 and its low byte at 42, so they are read back in
        // that order.
        QCOMPARE(d.byte(43) + d.byte(42), crc);
        // Both copies hold the image; the second copy is left read-only.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(d.block(48 + i), d.block(52 + i));
        // Hex characters 12-19 of the trailer block 51 are its bytes 6-9, the access bits of a
        // MIFARE Classic sector trailer, compared with a fixed value.
        QCOMPARE(d.block(51).mid(12, 8), QStringLiteral("8F078769"));
        // The issue consumes the pending replacement flag.
        QCOMPARE(d.s->issue.ReplaceFlag, QStringLiteral("00"));
    }

    void validityAndNineRooms()
    {
        GuestDesk d;
        // Rooms 310 to 316 get addresses 10 to 16, so a list of nine rooms fits on floor 3.
        for (int i = 10; i <= 16; ++i)
            d.s->dm.exec("INSERT INTO room (id, Building_name, Floor_name, Room_name, Room_addr, RoomtypeA, room_sta) "
                         "VALUES (?, 'A', '3', ?, ?, '0', 1)",
                         {QString::number(100 + i), QString::number(300 + i), QString::number(i)});
        const QString nine = "301|302|303|310|311|312|313|314|315|";
        GuestCardRequest r = d.request(nine);
        // An odd check-out time shows that seconds and minutes are kept: the end bytes start 45,
        // 30, 11, then day, month and two-digit year.
        r.checkoutTime = QTime(11, 30, 45);
        QCOMPARE(GuestCard::issue(*d.s, r).result, QStringLiteral("0"));
        // Now is 2026-12-12 10:00:00: the start is 100 days before, the end the exact check-out.
        QCOMPARE(d.bytes(16, 6), QStringLiteral("000010030926"));
        QCOMPARE(d.bytes(22, 6), QStringLiteral("453011141226"));
        // Addresses 10 to 14 are written as 0A to 0E; with eight slots, 315 is left out.
        QCOMPARE(d.bytes(32, 8), QStringLiteral("0102030A0B0C0D0E"));  // the ninth room is not written
    }

    void databaseAfterSuccess_data() { TESSAVANE_DB_ENGINES(); }
    void databaseAfterSuccess()
    {
        QFETCH(bool, postgres);
        GuestDesk d(postgres);
        const GuestCardOutcome out = GuestCard::issue(*d.s, d.request("301|302|"));
        // recorded is true only when the database updates of the issue were kept.
        QVERIFY(out.recorded);
        TDm &dm = d.s->dm;
        const QString guest = d.s->text("Cardtype", "P7");
        // There is exactly one register row, of the guest type, holding the room list as typed.
        QSqlQuery reg = dm.exec("SELECT * FROM blacklist");
        QVERIFY(reg.next());
        QCOMPARE(reg.value("Black_CardNo").toString(), out.cardNo);
        QCOMPARE(reg.value("Black_Type").toString(), guest);
        QCOMPARE(reg.value("Black_RoomName").toString(), QStringLiteral("301|302|"));
        QCOMPARE(reg.value("Staff_name").toString(), QStringLiteral("Mary O'Hara"));
        QCOMPARE(reg.value("CheckOut").toString(), QStringLiteral("2026-12-14 12:00:00"));
        QVERIFY(!reg.next());
        QSqlQuery log = dm.exec("SELECT * FROM IssCardRec");
        QVERIFY(log.next());
        QCOMPARE(log.value("CardNO").toString(), out.cardNo);
        QCOMPARE(log.value("Operator").toString(), QStringLiteral("Ann"));
        // The check-in time is the home clock's fixed time.
        QCOMPARE(log.value("CheckIn").toString(), QStringLiteral("2026-12-12 10:00:00"));
        // Every room of the stay is occupied and knows its guest.
        for (const char *room : {"301", "302"}) {
            QSqlQuery q = dm.exec("SELECT * FROM room WHERE room_name=?", {QString::fromLatin1(room)});
            QVERIFY(q.next());
            QCOMPARE(q.value("room_sta").toInt(), 2);
            QCOMPARE(q.value("UserName").toString(), QStringLiteral("Mary O'Hara"));
            QCOMPARE(q.value("CheckOut").toString(), QStringLiteral("2026-12-14 12:00:00"));
        }
        QCOMPARE(dm.lookup("SELECT room_sta FROM room WHERE room_name='303'", {}, "room_sta"), QStringLiteral("1"));

        // A second new card for the same room: another number, two register and log rows.
        d.newCard();
        const GuestCardOutcome again = GuestCard::issue(*d.s, d.request("301|302|"));
        QVERIFY(again.recorded);
        QVERIFY(again.cardNo != out.cardNo);
        QCOMPARE(d.rows("blacklist"), 2);
        QCOMPARE(d.rows("IssCardRec"), 2);
    }

    void failedWriteLeavesDatabaseUntouched_data()
    {
        // Each row gives the index of the dc_write_hex call that the simulated encoder is told to
        // fail.
        QTest::addColumn<int>("failingWrite");
        QTest::newRow("erase") << 1;
        QTest::newRow("main copy of the image") << 5;     // after the 4+... writes of the erase
        QTest::newRow("second copy of the image") << 9;
    }
    void failedWriteLeavesDatabaseUntouched()
    {
        QFETCH(int, failingWrite);
        GuestDesk d;
        // The pending replacement and its registered lost card show that a failed write removes
        // neither.
        d.s->issue.ReplaceFlag = "01";
        d.s->issue.ReplaceCardNo = "123456";
        d.s->dm.exec("INSERT INTO blacklist (Black_CardNo, Black_Type) VALUES ('123456', ?)",
                     {d.s->text("Cardtype", "P7")});
        d.s->simEncoder()->failCall("dc_write_hex", failingWrite);
        const GuestCardOutcome out = GuestCard::issue(*d.s, d.request("301"));
        // Result "1" with key Msg6 reports that the card was not written.
        QCOMPARE(out.result, QStringLiteral("1"));
        QVERIFY(!out.outcome.ok);
        QCOMPARE(out.outcome.key, QStringLiteral("Msg6"));
        QVERIFY(!out.recorded);
        QCOMPARE(d.rows("blacklist"), 1);  // the lost card is still registered
        QCOMPARE(d.rows("IssCardRec"), 0);
        QCOMPARE(d.s->dm.lookup("SELECT room_sta FROM room WHERE room_name='301'", {}, "room_sta"), QStringLiteral("1"));
        QCOMPARE(d.s->station().WriteStatus, quint8(5));
    }

    // The card is written but the last update of the issue fails: none of the updates stay, and the
    // replacement is still pending for the next attempt.
    void failedRecordingUndoesEveryUpdate_data() { TESSAVANE_DB_ENGINES(); }
    void failedRecordingUndoesEveryUpdate()
    {
        QFETCH(bool, postgres);
        GuestDesk d(postgres);
        TDm &dm = d.s->dm;
        dm.exec("INSERT INTO blacklist (Black_CardNo, Black_Type) VALUES ('123456', ?)", {d.s->text("Cardtype", "P7")});
        // Dropping IssCardRec makes the issue-log insert fail after the card has been written.
        dm.exec("DROP TABLE IssCardRec");
        d.s->issue.ReplaceFlag = "01";
        d.s->issue.ReplaceCardNo = "123456";
        GuestCardRequest r = d.request("301|302|");
        r.replacementBox = true;
        const GuestCardOutcome out = GuestCard::issue(*d.s, r);
        // Result "0" means the card itself was written; recorded false and key NotRecorded mean
        // the database updates were not kept.
        QCOMPARE(out.result, QStringLiteral("0"));
        QVERIFY(!out.recorded);
        QVERIFY(!out.outcome.ok);
        QCOMPARE(out.outcome.key, QStringLiteral("NotRecorded"));
        // The lost card's row survives, rooms 301 and 302 are still free with no guest name, and
        // the flag and box stay set for a retry.
        QCOMPARE(dm.column("SELECT Black_CardNo FROM blacklist", {}, "Black_CardNo"), QStringList{"123456"});
        QCOMPARE(dm.column("SELECT room_sta FROM room WHERE room_name IN ('301','302')", {}, "room_sta"),
                 QStringList({"1", "1"}));
        QCOMPARE(dm.column("SELECT UserName FROM room WHERE room_name IN ('301','302')", {}, "UserName"),
                 QStringList({"", ""}));
        QCOMPARE(d.s->issue.ReplaceFlag, QStringLiteral("01"));
        QVERIFY(out.replacementBox);
    }

    void replacementRemovesTheLostCard()
    {
        GuestDesk d;
        const QString guest = d.s->text("Cardtype", "P7");
        // Number 123456 is registered twice, as a guest card and as a Master card, alongside an
        // unrelated guest card 654321.
        d.s->dm.exec("INSERT INTO blacklist (Black_CardNo, Black_Type) VALUES ('123456', ?), ('123456', 'Master'),"
                     " ('654321', ?)",
                     {guest, guest});
        d.s->issue.ReplaceFlag = "01";
        d.s->issue.ReplaceCardNo = "123456";
        GuestCardRequest r = d.request("301");
        r.replacementBox = true;
        const GuestCardOutcome out = GuestCard::issue(*d.s, r);
        QVERIFY(out.recorded);
        // Recording the replacement clears the replacement box in the outcome.
        QVERIFY(!out.replacementBox);
        QStringList left = d.s->dm.column("SELECT Black_CardNo FROM blacklist", {}, "Black_CardNo");
        left.sort();
        QStringList expected{"123456", "654321", out.cardNo};
        expected.sort();
        QCOMPARE(left, expected);  // only the guest row of 123456 went
    }

    void refusedBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QString>("rooms");
        QTest::addColumn<QString>("building");
        QTest::addColumn<QString>("key");
        // An empty room list gives Msg19. A room missing from the building, even inside a list, or
        // an unknown building gives RoomUnknown.
        QTest::newRow("no room") << "" << "A" << "Msg19";
        QTest::newRow("unknown room") << "999" << "A" << "RoomUnknown";
        QTest::newRow("unknown room in a list") << "301|999|" << "A" << "RoomUnknown";
        QTest::newRow("unknown building") << "301" << "B" << "RoomUnknown";
    }
    void refusedBeforeAnythingIsWritten()
    {
        QFETCH(QString, rooms);
        QFETCH(QString, building);
        QFETCH(QString, key);
        GuestDesk d;
        // The whole card dump is compared after the refusal, and the encoder log is checked for
        // writes, so every refusal must come before any write.
        const QByteArray before = d.card->dump();
        GuestCardRequest r = d.request(rooms);
        r.building = building;
        const GuestCardOutcome out = GuestCard::issue(*d.s, r);
        QVERIFY(!out.outcome.ok);
        QCOMPARE(out.outcome.key, key);
        QCOMPARE(d.card->dump(), before);
        QVERIFY(!d.s->simEncoder()->callNames().contains("dc_write_hex"));
    }

    void cardProblems_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("key");
        // The first three problems give Msg44; a card whose marker block is zeroed gives Msg35.
        QTest::newRow("no card") << "none" << "Msg44";
        QTest::newRow("blank factory card") << "factory" << "Msg44";
        QTest::newRow("two cards") << "two" << "Msg44";
        QTest::newRow("marker erased") << "erased" << "Msg35";
    }
    void cardProblems()
    {
        QFETCH(QString, card);
        QFETCH(QString, key);
        GuestDesk d;
        SimEncoder *sim = d.s->simEncoder();
        // The factory case places this uninitialised card; the two-card case adds it beside the
        // desk's card.
        auto fresh = std::make_shared<SimCard>(SimCard::factoryNew(SimCard::Type::Classic4K, QByteArray::fromHex("01020304")));
        if (card == "none")
            sim->removeCards();
        else if (card == "factory")
            sim->placeCard(fresh);
        else if (card == "two")
            sim->addCard(fresh);
        else
            d.card->setUnit(54, QByteArray(16, '\0'));
        const GuestCardOutcome out = GuestCard::issue(*d.s, d.request("301"));
        QCOMPARE(out.outcome.key, key);
        QVERIFY(!out.recorded);
        // No register row is added whatever the card problem.
        QCOMPARE(d.rows("blacklist"), 0);
    }

    void elevatorFloorsGoToTheSpareArea()
    {
        GuestDesk d;
        // Floors are written as the digits typed, so "20" becomes byte 0x20, one byte per floor in
        // block 56.
        d.s->ElevFloorList = QStringList{"3", "7", "20"};
        GuestCardRequest r = d.request("301");
        r.writeElevator = true;
        QCOMPARE(GuestCard::issue(*d.s, r).result, QStringLiteral("0"));
        QCOMPARE(d.block(56), QStringLiteral("03072000000000000000000000000000"));
        QCOMPARE(d.block(57), QString(32, '0'));
        QCOMPARE(d.block(58), QString(32, '0'));
        // The issue consumes the floor list.
        QVERIFY(d.s->ElevFloorList.isEmpty());
        // With no floors, the elevator image is 48 zero bytes, three blocks' worth.
        QCOMPARE(GuestCard::elevatorImage({}), QStringList(48, "00"));
    }

    void lockedCardIsIssuedAgain()
    {
        GuestDesk d;
        // Issuing twice onto the same card works: the second issue writes room address 02, and
        // both image copies agree.
        QCOMPARE(GuestCard::issue(*d.s, d.request("301")).result, QStringLiteral("0"));
        QCOMPARE(GuestCard::issue(*d.s, d.request("302")).result, QStringLiteral("0"));
        QCOMPARE(d.byte(32), QStringLiteral("02"));
        QCOMPARE(d.block(50), d.block(54));
    }

    void commandLine()
    {
        GuestDesk d;
        const QString dump = d.home.file("cards/guest.mfd");
        // The card is saved to a dump file that the binary reads and writes through --card, since
        // a child process cannot reach the in-memory encoder.
        QVERIFY(d.card->save(dump).ok);
        // Ben does not see the deadlock option, which starts ticked for him; he has no elevator button.
        fx::addOperator(*d.s, "2", "Ben", "pw", {2, 14});
        // The test's session is dropped before the binary opens the same home.
        d.s.reset();
        auto run = [&](const QStringList &args, const QString &op = "1") {
            QProcess p;
            p.start(qEnvironmentVariable("TESSAVANE_CLI"),
                    QStringList{"--home", d.home.path(), "--now", "2026-12-12 10:00:00", "--operator", op,
                                "--password", "pw", "--card", dump} + args);
            // A process that fails to start, times out or crashes stops the whole run with its
            // error string.
            if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
                qFatal("tessavane-cli did not run: %s", qPrintable(p.errorString()));
            return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
        };
        // Rooms are given comma-separated, and the stay is given as a number of nights rather than
        // a check-out date.
        auto [rc, text] = run({"issue", "guest", "--building", "A", "--room", "302,301", "--nights", "2", "--name",
                               "Bob", "--id", "X1", "--doors", "2", "--elevator", "20,3,7"});
        QVERIFY2(rc == 0, qPrintable(text));
        QVERIFY(text.contains("Card number: "));
        auto back = SimCard::load(dump);
        QVERIFY(back.ok());
        const QByteArray main = back.value().unit(52) + back.value().unit(53) + back.value().unit(54);
        QCOMPARE(main.mid(3, 1).toHex().toUpper(), QByteArray("0D"));
        QCOMPARE(main.mid(15, 1).toHex(), QByteArray("02"));
        // The end bytes read seconds 00, minutes 00, hour 12, then day, month and year two nights
        // after the fixed now.
        QCOMPARE(main.mid(22, 6).toHex(), QByteArray("000012141226"));  // two nights, check-out at 12:00
        // 302 and 301 keep their typed order.
        QCOMPARE(main.mid(32, 2).toHex(), QByteArray("0201"));
        // The floors 20, 3, 7 are written in ascending order as 03 07 20.
        QCOMPARE(back.value().unit(56).left(3).toHex(), QByteArray("030720"));
        // Byte 40 is 00 because --deadlock was not given.
        QCOMPARE(main.mid(40, 1).toHex(), QByteArray("00"));

        // Reloads the dump after each run, so each check sees what that run wrote.
        const auto card = [&] {
            auto c = SimCard::load(dump);
            if (!c.ok())
                qFatal("the card dump cannot be read");
            return c.value();
        };
        const QStringList stay{"issue", "guest", "--building", "A", "--room", "303", "--name", "Bob", "--id", "X1"};
        // The elevator button's operator always writes the elevator sector: no floors of the last stay stay.
        std::tie(rc, text) = run(stay);
        QVERIFY2(rc == 0, qPrintable(text));
        QCOMPARE(card().unit(56), QByteArray(16, '\0'));
        // Offset 8 of block 54 is image byte 40 (2 × 16 + 8).
        QCOMPARE(card().unit(54).mid(8, 1).toHex(), QByteArray("00"));
        // Without the deadlock option on show, it is written as it starts.
        std::tie(rc, text) = run(stay, "2");
        QVERIFY2(rc == 0, qPrintable(text));
        QCOMPARE(card().unit(54).mid(8, 1).toHex(), QByteArray("01"));
        std::tie(rc, text) = run(stay + QStringList{"--deadlock"}, "2");
        // Operator 2 does not see the deadlock option, so passing --deadlock makes the command
        // fail.
        QCOMPARE(rc, 1);

        // Rooms on two different floors in one request are refused.
        std::tie(rc, text) = run({"issue", "guest", "--building", "A", "--room", "301,24099", "--nights", "1", "--name",
                                  "Bob", "--id", "X1"});
        QCOMPARE(rc, 1);
        std::tie(rc, text) = run({"issue", "guest", "--building", "A", "--room", "999", "--name", "Bob", "--id", "X"});
        QCOMPARE(rc, 1);
        // The refusal message names the unknown room.
        QVERIFY2(text.contains("999"), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestGuestCard)
#include "test_guest_card.moc"
