/*
 * Tests for CardStation driven through SimDesk, whose simulated encoder logs each library call
 * with its arguments and result, and can be told to fail the nth call of a name, remove the card
 * part-way or hold a second card. Each case builds a desk and places a card with put(), which also
 * clears the log. It then calls station methods and checks the result text ("0", "1" or a failed
 * call's name), the station's public fields, the call log and the blocks left on the card. The
 * helpers build 96-digit card texts whose bytes spell their own index, so a number read back shows
 * which bytes it came from. Later cases cover initialising factory cards, choosing an encoder in a
 * session, and writing a simulated card file back to disk.
 */
#include <QTemporaryDir>
#include <QTest>

#include "card/card_station.h"
#include "card/sim_card_file.h"
#include "sim_desk.h"
#include "support/temp_home.h"

namespace {

// Six digits that fill bytes 0..2 of every card text unless a row passes another hotel.
const QString kHotel = QStringLiteral("123456");
// In the log, each block or page write carries these 24 zero digits after its data.
const QString kZeros24(24, QLatin1Char('0'));

// A 96-digit card text: hotel code, type code, byte k = k in decimal, the marker.
QString cardText(const QString &type, const QString &hotel = kHotel)
{
    // Bytes 0..2 hold the hotel, byte 3 the type, bytes 4..43 their own index in decimal and bytes
    // 44..47 the marker; for a 0D card the number in bytes 9..11 reads 091011.
    QString hex = hotel + type;
    for (int k = 4; k < 44; ++k)
        hex += QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
    return hex + QStringLiteral("01010205");
}

void putCopy(SimCard &card, int firstBlock, const QString &hex96)
{
    // Block firstBlock+i takes digits 32i to 32i+31, that is 16 bytes.
    for (int i = 0; i < 3; ++i)
        card.setUnit(firstBlock + i, SimDesk::bytes(hex96.mid(32 * i, 32)));
}

void putBothCopies(SimCard &card, const QString &hex96)
{
    // Blocks 52..54 hold the main copy and blocks 48..50 the second copy.
    putCopy(card, 52, hex96);
    putCopy(card, 48, hex96);
}

QStringList imageOf(const QString &hex96)
{
    // Splits the text into the 48 two-digit entries that the station's image holds.
    QStringList image;
    for (int i = 0; i < 48; ++i)
        image << hex96.mid(2 * i, 2);
    return image;
}

}  // namespace

class TestCardStation : public QObject {
    Q_OBJECT

private slots:
    void selectCallsInOrder_data()
    {
        QTest::addColumn<bool>("ultralight");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("kind");
        // The Classic path ends by loading a key for sector 13 and authenticating it; the
        // Ultralight path uses anticollision and select calls instead and loads no key.
        QTest::newRow("classic") << false
                                 << QStringList{"dc_request(0)=0", "dc_card(0)=0", "dc_load_key_hex(0,13,2B8D05F3C716)=0",
                                                "dc_authentication(0,13)=0"}
                                 << 1;
        QTest::newRow("ultralight") << true
                                    << QStringList{"dc_request(0)=0", "dc_card(0)=0", "dc_anticoll2(0)=0",
                                                   QStringLiteral("dc_select2(%1)=0").arg(0x66554433u)}
                                    << 0;
    }
    void selectCallsInOrder()
    {
        QFETCH(bool, ultralight);
        QFETCH(QStringList, log);
        QFETCH(int, kind);
        SimDesk d;
        // CardKind starts at the opposite value, so the final check proves SelectCard13 sets it: 1
        // for Classic, 0 for Ultralight.
        d.station.CardKind = quint8(1 - kind);
        d.put(ultralight ? SimDesk::systemUltralight() : SimDesk::systemCard());
        QVERIFY(d.station.SelectCard13());
        QCOMPARE(d.encoder.callLog(), log);
        QCOMPARE(int(d.station.CardKind), kind);
    }

    void authSectorResults_data()
    {
        QTest::addColumn<int>("card");  // 0 none, 1 system card
        QTest::addColumn<int>("sector");
        QTest::addColumn<bool>("systemKey");
        QTest::addColumn<QString>("result");
        // A result is "0" or the failing call's name in parentheses; sector 40 is beyond a 4K
        // card's sectors 0..39, and sector 13 refuses the system key because systemCard gives it
        // the alternative key.
        QTest::newRow("opens") << 1 << 13 << false << "0";
        QTest::newRow("big sector") << 1 << 39 << false << "0";
        QTest::newRow("sector 12") << 1 << 12 << true << "0";
        QTest::newRow("no such sector") << 1 << 40 << false << "(dc_load_key_hex)";
        QTest::newRow("no card") << 0 << 13 << false << "(dc_card)";
        QTest::newRow("wrong key") << 1 << 13 << true << "(dc_authentication)";
    }
    void authSectorResults()
    {
        QFETCH(int, card);
        QFETCH(int, sector);
        QFETCH(bool, systemKey);
        QFETCH(QString, result);
        SimDesk d;
        d.put(card ? SimDesk::systemCard() : nullptr);
        QCOMPARE(systemKey ? d.station.AuthSectorSysKey(sector) : d.station.AuthSectorAltKey(sector), result);
        // None of these authentications issues dc_request.
        QVERIFY(!d.encoder.callNames().contains(QStringLiteral("dc_request")));
    }

    void cardStateAndPrepare_data()
    {
        QTest::addColumn<std::shared_ptr<SimCard>>("card");
        QTest::addColumn<bool>("secondCard");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        // Zeroing block 54 of a system card keeps its keys but removes the marker.
        auto erased = SimDesk::systemCard();
        erased->setUnit(54, QByteArray(16, '\0'));
        // State "0" means usable. State "1" (no card, two cards, a failed read or a factory 4K
        // card) pairs with Msg44, and state "2" (no marker) with Msg35.
        QTest::newRow("system 4K") << SimDesk::systemCard() << false << false << "0" << "";
        QTest::newRow("system 1K") << SimDesk::systemCard(SimCard::Type::Classic1K) << false << false << "0" << "";
        QTest::newRow("factory blank") << SimDesk::factoryCard() << false << false << "1" << "Msg44";
        QTest::newRow("marker erased") << erased << false << false << "2" << "Msg35";
        QTest::newRow("no card") << std::shared_ptr<SimCard>() << false << false << "1" << "Msg44";
        QTest::newRow("two cards") << SimDesk::systemCard() << true << false << "1" << "Msg44";
        QTest::newRow("read fails") << SimDesk::systemCard() << false << true << "1" << "Msg44";
        QTest::newRow("ultralight") << SimDesk::systemUltralight() << false << false << "0" << "";
        QTest::newRow("ultralight blank") << SimDesk::factoryCard(SimCard::Type::Ultralight) << false << false << "2"
                                          << "Msg35";
    }
    void cardStateAndPrepare()
    {
        QFETCH(std::shared_ptr<SimCard>, card);
        QFETCH(bool, secondCard);
        QFETCH(bool, readFails);
        QFETCH(QString, state);
        QFETCH(QString, message);
        // Round 0 checks CheckCardState and round 1 checks PrepareImage, each on a fresh desk
        // holding the same card, so neither sees the other's encoder state.
        for (int round = 0; round < 2; ++round) {
            SimDesk d;
            d.put(card);
            if (secondCard)
                d.encoder.addCard(SimDesk::systemCard());
            if (readFails)
                d.encoder.failCall(QStringLiteral("dc_read_hex"));
            if (round == 0) {
                QCOMPARE(d.station.CheckCardState(), state);
                continue;
            }
            // Byte 5 and the card number are seeded so the checks show what PrepareImage resets:
            // it clears the number in every row but resets the image only on success.
            d.station.image[5] = QStringLiteral("77");
            d.station.CardOnEncoderNo = QStringLiteral("999999");
            const Outcome o = d.station.PrepareImage();
            QCOMPARE(o.ok, message.isEmpty());
            QCOMPARE(o.key, message);
            QVERIFY(d.station.CardOnEncoderNo.isEmpty());
            // Only a usable card resets the image.
            QCOMPARE(d.station.image, message.isEmpty() ? PreparedImage() : [&] {
                QStringList i = PreparedImage();
                i[5] = QStringLiteral("77");
                return i;
            }());
        }
    }

    void writeCardLockedWritesBothCopies()
    {
        SimDesk d;
        auto card = d.put(SimDesk::systemCard());
        const QString text = cardText(QStringLiteral("0D"));
        d.station.image = imageOf(text);
        // A locked write puts the main copy in 52..54, trailer variant A in 51, the second copy in
        // 48..50 and finally trailer variant B in 51, then beeps once with 10.
        QCOMPARE(d.station.WriteCardLocked(true), QStringLiteral("0"));
        QCOMPARE(d.writes(), (QStringList{
                                 "52:" + text.mid(0, 32) + kZeros24, "53:" + text.mid(32, 32) + kZeros24,
                                 "54:" + text.mid(64, 32) + kZeros24, "51:" + CardStation::kTrailerA,
                                 "48:" + text.mid(0, 32) + kZeros24, "49:" + text.mid(32, 32) + kZeros24,
                                 "50:" + text.mid(64, 32) + kZeros24, "51:" + CardStation::kTrailerB}));
        QCOMPARE(d.encoder.callNames().last(), QStringLiteral("dc_beep"));
        QCOMPARE(d.encoder.beeps(), QList<int>{10});
        // A full write leaves WriteStatus at 4; the failure rows below expect 5.
        QCOMPARE(int(d.station.WriteStatus), 4);
        // Only the 32 data digits of each logged write reach the block; the trailing zeros do not.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(d.block(52 + i), text.mid(32 * i, 32));
            QCOMPARE(d.block(48 + i), text.mid(32 * i, 32));
        }
        QCOMPARE(d.block(51), CardStation::kTrailerB);
        // After locking, the card still checks as usable.
        QCOMPARE(d.station.CheckCardState(), QStringLiteral("0"));
    }

    void writeCardLeavesSector12Writable()
    {
        SimDesk d;
        d.put(SimDesk::systemCard());
        d.station.image = imageOf(cardText(QStringLiteral("0C")));
        // Without the beep flag there is no beep, but a successful write is still a success.
        QCOMPARE(d.station.WriteCard(false), QStringLiteral("0"));
        QCOMPARE(d.encoder.beepCount(), 0);
        QCOMPARE(int(d.station.WriteStatus), 4);
        // Without locking, block 51 keeps variant A, so sector 12 still authenticates with the
        // system key and block 48 stays writable, with writeBlock returning 0.
        QCOMPARE(d.block(51), CardStation::kTrailerA);
        QCOMPARE(d.station.AuthSectorSysKey(12), QStringLiteral("0"));
        QCOMPARE(d.station.writeBlock(48, QString(32, QLatin1Char('1'))), 0);
    }

    // Variant B keeps the trailer writable with the system key, so a locked card takes the next issue.
    void lockedCardIsIssuedAgain()
    {
        SimDesk d;
        d.put(SimDesk::systemCard());
        d.station.image = imageOf(cardText(QStringLiteral("0D")));
        QCOMPARE(d.station.WriteCardLocked(true), QStringLiteral("0"));
        QCOMPARE(d.station.AuthSectorSysKey(12), QStringLiteral("0"));
        QVERIFY(d.station.writeBlock(48, QString(32, QLatin1Char('1'))) != 0);  // read-only now

        // IdentifyCard reads the 0D number from bytes 9..11.
        QVERIFY(d.station.IdentifyCard(kHotel).ok);
        QCOMPARE(d.station.CardOnEncoderNo, QStringLiteral("091011"));
        QCOMPARE(d.station.WriteCardLocked(false), QStringLiteral("0"));  // the erase
        const QString next = cardText(QStringLiteral("0E"));
        d.station.image = imageOf(next);
        // The second locked write must overwrite blocks 48..50 despite the earlier lock and leave
        // variant B again.
        QCOMPARE(d.station.WriteCardLocked(true), QStringLiteral("0"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(d.block(48 + i), next.mid(32 * i, 32));
        QCOMPARE(d.block(51), CardStation::kTrailerB);
        QCOMPARE(d.station.ReadCardImage(false), QStringLiteral("0"));
        QCOMPARE(d.station.CardHex, next);
    }

    void partialWriteIsAFailure_data()
    {
        QTest::addColumn<int>("failingWrite");
        QTest::addColumn<int>("leaveAfter");
        QTest::addColumn<bool>("locked");
        // failingWrite counts dc_write_hex calls from 1 in the order 52, 53, 54, 51, 48, 49, 50,
        // 51, so 4 is trailer A and 8 is trailer B; leaveAfter removes the card part-way instead.
        QTest::newRow("main copy") << 1 << -1 << true;
        QTest::newRow("last block of main copy") << 3 << -1 << true;
        QTest::newRow("trailer A") << 4 << -1 << true;
        QTest::newRow("second copy") << 5 << -1 << true;
        QTest::newRow("second copy, unlocked") << 6 << -1 << false;
        QTest::newRow("trailer B") << 8 << -1 << true;
        QTest::newRow("card leaves in sector 12") << -1 << 12 << true;
        QTest::newRow("card leaves before trailer B") << -1 << 27 << true;
    }
    void partialWriteIsAFailure()
    {
        QFETCH(int, failingWrite);
        QFETCH(int, leaveAfter);
        QFETCH(bool, locked);
        SimDesk d;
        d.put(SimDesk::systemCard());
        // WriteStatus starts at 4, so the check proves that a failure sets 5 rather than leaving
        // the old value.
        d.station.WriteStatus = 4;
        d.station.image = imageOf(cardText(QStringLiteral("0D")));
        if (failingWrite > 0)
            d.encoder.failCall(QStringLiteral("dc_write_hex"), failingWrite);
        if (leaveAfter > 0)
            d.encoder.removeCardAfter(leaveAfter);
        const QString result = locked ? d.station.WriteCardLocked(true) : d.station.WriteCard(true);
        QCOMPARE(result, QStringLiteral("1"));
        QCOMPARE(int(d.station.WriteStatus), 5);
        // No failure row beeps, even though the beep flag is set.
        QCOMPARE(d.encoder.beepCount(), 0);
    }

    void malformedImageIsNotWritten()
    {
        SimDesk d;
        d.put(SimDesk::systemCard());
        // A single-digit entry makes the image malformed, and both writers stop before any block
        // write: one reports dc_write_hex and the other "1".
        d.station.image[20] = QStringLiteral("7");
        QCOMPARE(d.station.WriteImage13(), QStringLiteral("dc_write_hex"));
        QCOMPARE(d.station.WriteImage12(), QStringLiteral("1"));
        QVERIFY(d.writes().isEmpty());
    }

    void lesserCopyWins_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("mainGreater");
        QTest::addColumn<bool>("secondRead");
        QTest::newRow("guest, main greater") << "0D" << true << true;
        QTest::newRow("guest, main lesser") << "0D" << false << true;
        QTest::newRow("staff 0E, main greater") << "0E" << true << true;
        QTest::newRow("staff 0C, only main") << "0C" << true << false;
    }
    void lesserCopyWins()
    {
        QFETCH(QString, type);
        QFETCH(bool, mainGreater);
        QFETCH(bool, secondRead);
        SimDesk d;
        auto card = d.put(SimDesk::systemCard());
        const QString main = cardText(type);
        QString second = main;
        // The copies differ only in byte 10: 00 makes the second copy lower than the main copy's
        // 10, and 99 makes it higher.
        second.replace(20, 2, mainGreater ? QStringLiteral("00") : QStringLiteral("99"));
        putCopy(*card, 52, main);
        putCopy(*card, 48, second);
        QCOMPARE(d.station.ReadCardImage(false), QStringLiteral("0"));
        // For 0D and 0E both copies are read and the lower one becomes CardHex; for 0C only blocks
        // 52..54 are read, so the main copy stays.
        QCOMPARE(d.station.CardHex, secondRead && mainGreater ? second : main);
        QCOMPARE(d.encoder.callLog().contains(QStringLiteral("dc_read_hex(48)=0")), secondRead);
    }

    void readBeepsForAWrittenCard_data()
    {
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("beep");
        QTest::addColumn<int>("beeps");
        // A beep needs both the flag and a written card; the blank copies of a system card still
        // read as "0", but without a beep.
        QTest::newRow("written, beep") << false << true << 1;
        QTest::newRow("written, quiet") << false << false << 0;
        QTest::newRow("blank, beep") << true << true << 0;
    }
    void readBeepsForAWrittenCard()
    {
        QFETCH(bool, blank);
        QFETCH(bool, beep);
        QFETCH(int, beeps);
        SimDesk d;
        auto card = d.put(SimDesk::systemCard());
        if (!blank)
            putBothCopies(*card, cardText(QStringLiteral("0C")));
        QCOMPARE(d.station.ReadCardImage(beep), QStringLiteral("0"));
        QCOMPARE(d.encoder.beepCount(), beeps);
    }

    void readFailures()
    {
        SimDesk d;
        auto card = d.put(SimDesk::systemCard());
        putBothCopies(*card, cardText(QStringLiteral("0D")));
        // The second dc_read_hex fails, and the result names that call.
        d.encoder.failCall(QStringLiteral("dc_read_hex"), 2);
        QCOMPARE(d.station.ReadCardImage(true), QStringLiteral("dc_read_hex"));
        d.encoder.failCall(QStringLiteral("dc_authentication"), 2);  // sector 12 does not open
        // A failed authentication and a missing card both give "1", and none of the three failures
        // beeps.
        QCOMPARE(d.station.ReadCardImage(true), QStringLiteral("1"));
        d.encoder.placeCard(nullptr);
        QCOMPARE(d.station.ReadCardImage(true), QStringLiteral("1"));
        QCOMPARE(d.encoder.beepCount(), 0);
    }

    void identifyCardNumber_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("hotel");
        QTest::addColumn<QString>("number");
        // The number's bytes depend on the type: 9..11 for 0D, 80 and 0E; 4..6 for 0C and 81;
        // 16..18 for 0A and 84; 12..14 for 0B; none for 83.
        QTest::newRow("guest 0D") << "0D" << kHotel << "091011";
        QTest::newRow("normally open 80") << "80" << kHotel << "091011";
        QTest::newRow("staff 0E") << "0E" << kHotel << "091011";
        QTest::newRow("staff 0C") << "0C" << kHotel << "040506";
        QTest::newRow("hidden 81") << "81" << kHotel << "040506";
        QTest::newRow("function 0A") << "0A" << kHotel << "161718";
        QTest::newRow("channel 84") << "84" << kHotel << "161718";
        QTest::newRow("data 0B") << "0B" << kHotel << "121314";
        QTest::newRow("83 has none") << "83" << kHotel << "";
        // A card from another hotel still gives ok, but no number.
        QTest::newRow("other hotel") << "0D" << "654321" << "";
    }
    void identifyCardNumber()
    {
        QFETCH(QString, type);
        QFETCH(QString, hotel);
        QFETCH(QString, number);
        SimDesk d;
        auto card = d.put(SimDesk::systemCard());
        putBothCopies(*card, cardText(type, hotel));
        // Byte 7 is seeded to show that IdentifyCard resets the image to PreparedImage.
        d.station.image[7] = QStringLiteral("77");
        const Outcome o = d.station.IdentifyCard(kHotel);
        QVERIFY(o.ok);
        QCOMPARE(d.station.CardOnEncoderNo, number);
        QCOMPARE(d.station.image, PreparedImage());
    }

    void identifyCardStopsWithoutAUsableCard()
    {
        SimDesk d;
        d.put(SimDesk::factoryCard());
        Outcome o = d.station.IdentifyCard(kHotel);
        QVERIFY(!o.ok);
        QCOMPARE(o.key, QStringLiteral("Msg44"));
        // A factory card stops identification with Msg44 before anything is written.
        QVERIFY(d.writes().isEmpty());
    }

    // The three areas are the same pages: the last write wins, and block 51 does not exist.
    void ultralightIssue()
    {
        SimDesk d;
        auto card = d.put(SimDesk::systemUltralight());
        QVERIFY(d.station.IdentifyCard(kHotel).ok);
        QCOMPARE(int(d.station.CardKind), 0);
        const QString text = cardText(QStringLiteral("0D"));
        d.station.image = imageOf(text);
        QCOMPARE(d.station.WriteImage14(), QStringLiteral("0"));
        d.encoder.clearCalls();
        // The 48 bytes go to pages 4..15, eight digits per page, so page p takes digits 8(p-4)
        // onward; the following trailer write to 51 fails, giving "1", status 5 and no beep,
        // although the pages already hold the text.
        QCOMPARE(d.station.WriteCardLocked(true), QStringLiteral("1"));
        QCOMPARE(int(d.station.WriteStatus), 5);
        QCOMPARE(d.encoder.beepCount(), 0);
        QStringList pages;
        for (int p = 4; p <= 15; ++p)
            pages << QStringLiteral("%1:%2").arg(p).arg(text.mid(8 * (p - 4), 8) + kZeros24);
        QCOMPARE(d.writes(), pages + QStringList{"51:" + CardStation::kTrailerA});
        // The pages read back whole, and the card still checks as usable.
        QCOMPARE(d.station.ReadCardImage(false), QStringLiteral("0"));
        QCOMPARE(d.station.CardHex, text);
        QCOMPARE(d.station.CheckCardState(), QStringLiteral("0"));
    }

    void connectAndShutdown()
    {
        SimEncoder enc;
        CardStation st(enc);
        // Connecting with the flag calls dc_init(100,115200), beeps with 10, and reports Msg2 with
        // EncoderState 1.
        Outcome o = st.ConnectToEncoder(true);
        QVERIFY(o.ok);
        QCOMPARE(o.key, QStringLiteral("Msg2"));
        QCOMPARE(int(st.EncoderState), 1);
        QCOMPARE(enc.callLog(), (QStringList{"dc_init(100,115200)=1", "dc_beep(10)=0"}));
        enc.clearCalls();
        // Connecting again first closes the open encoder with dc_exit.
        QVERIFY(st.ConnectToEncoder(false).ok);
        QCOMPARE(enc.callNames().first(), QStringLiteral("dc_exit"));
        enc.clearCalls();
        // Shutdown resets with 10, exits, and sets EncoderHandle to -1.
        st.Shutdown();
        QCOMPARE(enc.callLog(), (QStringList{QStringLiteral("dc_reset(10)=0"), QStringLiteral("dc_exit()=0")}));
        QCOMPARE(st.EncoderHandle, -1);
        // callCount is not reset by clearCalls: 7 counts every call since enc was built, and the
        // second Shutdown adds none.
        st.Shutdown();
        QCOMPARE(enc.callCount(), 7);  // nothing more once closed

        // With the encoder unplugged, dc_init is the only call made: the result is Msg3 with
        // EncoderState 2 and no beep, and Shutdown calls nothing.
        SimEncoder unplugged;
        unplugged.setPluggedIn(false);
        CardStation off(unplugged);
        o = off.ConnectToEncoder(true);
        QVERIFY(!o.ok);
        QCOMPARE(o.key, QStringLiteral("Msg3"));
        QCOMPARE(int(off.EncoderState), 2);
        QCOMPARE(unplugged.beepCount(), 0);
        off.Shutdown();
        QCOMPARE(unplugged.callNames(), QStringList{QStringLiteral("dc_init")});
    }

    void showCardResult_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("icon");
        // Only "0" counts as success, while "1" or a call name gives the failure key; the
        // Information icon appears only with PopupResults set, and every row uses the Message
        // section.
        QTest::newRow("success in the label") << "0" << false << true << "Msg5" << int(HintIcon::None);
        QTest::newRow("success in a box too") << "0" << true << true << "Msg5" << int(HintIcon::Information);
        QTest::newRow("failure") << "1" << true << false << "Msg6" << int(HintIcon::Information);
        QTest::newRow("failed call") << "dc_write_hex" << false << false << "Msg6" << int(HintIcon::None);
    }
    void showCardResult()
    {
        QFETCH(QString, result);
        QFETCH(bool, popup);
        QFETCH(bool, ok);
        QFETCH(QString, key);
        QFETCH(int, icon);
        SimDesk d;
        d.station.PopupResults = popup;
        const Outcome o = d.station.ShowCardResult(result, QStringLiteral("Msg5"), QStringLiteral("Msg6"));
        QCOMPARE(o.ok, ok);
        QCOMPARE(o.section, QStringLiteral("Message"));
        QCOMPARE(o.key, key);
        QCOMPARE(int(o.icon), icon);
    }

    void initialiseFactoryCard()
    {
        SimDesk d;
        auto card = d.put(SimDesk::factoryCard());
        // On a factory 4K card, InitialiseCard writes the system layout and reports
        // Simulator/InitDone with one beep of 10.
        const Outcome o = d.station.InitialiseCard();
        QVERIFY(o.ok);
        QCOMPARE(o.section, QStringLiteral("Simulator"));
        QCOMPARE(o.key, QStringLiteral("InitDone"));
        QCOMPARE(d.encoder.beeps(), QList<int>{10});
        QCOMPARE(d.block(51), CardStation::kTrailerA);
        QCOMPARE(d.block(54), QStringLiteral("00000000000000000000000001010205"));
        QCOMPARE(d.block(55), QStringLiteral("2B8D05F3C716FF078069FFFFFFFFFFFF"));
        // Block 59, the sector 14 trailer, keeps its factory value.
        QCOMPARE(d.block(59), QStringLiteral("FFFFFFFFFFFFFF078069FFFFFFFFFFFF"));
        for (int s = 32; s <= 39; ++s)
            QCOMPARE(d.block(Mifare::trailerOf(s)), QStringLiteral("2B8D05F3C716FF078069FFFFFFFFFFFF"));
        // Exactly these blocks changed.
        const QByteArray fresh = SimDesk::factoryCard()->dump();
        QList<int> changed;
        for (int b = 0; b < 256; ++b)
            if (card->unit(b) != fresh.mid(16 * b, 16))
                changed << b;
        // The eleven changed blocks are 51, 54 and 55 plus the trailers of sectors 32..39, which
        // have 16 blocks each and so end at 143, 159, and so on up to 255.
        QCOMPARE(changed, (QList<int>{51, 54, 55, 143, 159, 175, 191, 207, 223, 239, 255}));

        // The initialised card then passes every step of an issue.
        QCOMPARE(d.station.CheckCardState(), QStringLiteral("0"));
        QVERIFY(d.station.IdentifyCard(kHotel).ok);
        QCOMPARE(d.station.WriteCardLocked(true), QStringLiteral("0"));
        QCOMPARE(d.station.WriteImage14(), QStringLiteral("0"));
        QCOMPARE(d.station.AuthSectorAltKey(39), QStringLiteral("0"));
    }

    void initialiseRefuses_data()
    {
        QTest::addColumn<std::shared_ptr<SimCard>>("card");
        QTest::addColumn<bool>("secondCard");
        QTest::addColumn<QString>("key");
        // Each of these cards differs from factory state in one way: a big sector with another
        // key, different access bytes in block 51, or a key on sector 14.
        auto foreign = SimDesk::factoryCard();
        foreign->setUnit(Mifare::trailerOf(35), SimDesk::bytes(QStringLiteral("010203040506FF078069FFFFFFFFFFFF")));
        auto lockedAccess = SimDesk::factoryCard();
        lockedAccess->setUnit(51, SimDesk::bytes(QStringLiteral("FFFFFFFFFFFF7F078869FFFFFFFFFFFF")));
        auto sector14Keyed = SimDesk::factoryCard();
        sector14Keyed->setUnit(59, SimDesk::bytes(QStringLiteral("2B8D05F3C716FF078069FFFFFFFFFFFF")));
        // Initialised cards, 1K cards and Ultralight cards are refused with InitRefused; no card
        // or two cards give Msg44 instead.
        QTest::newRow("already initialised") << SimDesk::systemCard() << false << "InitRefused";
        QTest::newRow("classic 1K") << SimDesk::factoryCard(SimCard::Type::Classic1K) << false << "InitRefused";
        QTest::newRow("ultralight") << SimDesk::factoryCard(SimCard::Type::Ultralight) << false << "InitRefused";
        QTest::newRow("a sector with another key") << foreign << false << "InitRefused";
        QTest::newRow("trailer not writable with key A") << lockedAccess << false << "InitRefused";
        QTest::newRow("sector 14 not factory") << sector14Keyed << false << "InitRefused";
        QTest::newRow("no card") << std::shared_ptr<SimCard>() << false << "Msg44";
        QTest::newRow("two cards") << SimDesk::factoryCard() << true << "Msg44";
    }
    void initialiseRefuses()
    {
        QFETCH(std::shared_ptr<SimCard>, card);
        QFETCH(bool, secondCard);
        QFETCH(QString, key);
        SimDesk d;
        // The dump taken before is compared afterwards, proving that a refusal leaves the card as
        // it was.
        const QByteArray before = card ? card->dump() : QByteArray();
        d.put(card);
        if (secondCard)
            d.encoder.addCard(SimDesk::factoryCard());
        const Outcome o = d.station.InitialiseCard();
        QVERIFY(!o.ok);
        QCOMPARE(o.key, key);
        QVERIFY(d.writes().isEmpty());
        if (card)
            QCOMPARE(card->dump(), before);
    }

    // A run that stops half-way leaves a card the next run can finish.
    void initialiseInterruptedThenRepeated_data()
    {
        QTest::addColumn<int>("failingWrite");
        // Each row fails one of the first eleven dc_write_hex calls, matching the eleven blocks
        // that initialisation changes.
        for (int w = 1; w <= 11; ++w)
            QTest::newRow(qPrintable(QStringLiteral("write %1").arg(w))) << w;
    }
    void initialiseInterruptedThenRepeated()
    {
        QFETCH(int, failingWrite);
        SimDesk d;
        d.put(SimDesk::factoryCard());
        d.encoder.failCall(QStringLiteral("dc_write_hex"), failingWrite);
        Outcome o = d.station.InitialiseCard();
        QVERIFY(!o.ok);
        // Every interrupted run reports Msg6 and leaves a card that checks as "1", yet the second
        // run must accept that card and finish it.
        QCOMPARE(o.key, QStringLiteral("Msg6"));
        QCOMPARE(d.station.CheckCardState(), QStringLiteral("1"));
        o = d.station.InitialiseCard();
        QVERIFY(o.ok);
        QCOMPARE(d.station.CheckCardState(), QStringLiteral("0"));
    }

    void sessionChoosesItsEncoder_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("simulated");
        // sim and an empty setting choose the simulated encoder; any other setting, known or not,
        // leaves the session without one, so encoderChoice fails and connecting gives Msg3.
        QTest::newRow("sim") << "sim" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("pcsc") << "pcsc:ACS ACR122U" << false;
        QTest::newRow("unknown") << "serial" << false;
    }
    void sessionChoosesItsEncoder()
    {
        QFETCH(QString, setting);
        QFETCH(bool, simulated);
        TempHome home;
        home.setSetting(QStringLiteral("Encoder"), setting);
        auto s = home.startSession();
        QCOMPARE(s->simEncoder() != nullptr, simulated);
        QCOMPARE(s->encoderChoice().ok, simulated);
        CardStation &st = s->station();
        const Outcome connected = st.ConnectToEncoder(true);
        QCOMPARE(connected.key, simulated ? QStringLiteral("Msg2") : QStringLiteral("Msg3"));
        if (simulated)
            s->simEncoder()->placeCard(SimDesk::systemCard());
        // Without an encoder every card command finds no card.
        QCOMPARE(st.CheckCardState(), simulated ? QStringLiteral("0") : QStringLiteral("1"));
    }

    void dumpFileWrittenBackOnlyWhenChanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("card.mfd"));
        // A system card is saved to a temporary file and loaded into the desk's encoder through
        // SimCardFile.
        QVERIFY(SimDesk::systemCard()->save(path).ok);
        SimDesk d;
        SimCardFile file;
        QVERIFY(file.load(d.encoder, path).ok);
        QFile::remove(path);  // a save would bring it back
        // CheckCardState only reads, so saveIfChanged reports no write and the removed file stays
        // absent.
        QCOMPARE(d.station.CheckCardState(), QStringLiteral("0"));
        bool written = true;
        QVERIFY(file.saveIfChanged(&written).ok);
        QVERIFY(!written);
        QVERIFY(!QFile::exists(path));

        d.station.image = imageOf(cardText(QStringLiteral("0D")));
        // A locked write changes the card, so saveIfChanged recreates the file, and loading it
        // back gives the same dump as the encoder's card.
        QCOMPARE(d.station.WriteCardLocked(true), QStringLiteral("0"));
        QVERIFY(file.saveIfChanged(&written).ok);
        QVERIFY(written);
        const Result<SimCard> back = SimCard::load(path);
        QVERIFY(back.ok());
        QCOMPARE(back->dump(), d.encoder.card()->dump());

        SimCardFile bad;
        // Loading a path that does not exist fails.
        QVERIFY(!bad.load(d.encoder, dir.filePath(QStringLiteral("missing.mfd"))).ok);
    }
};

QTEST_GUILESS_MAIN(TestCardStation)
#include "test_card_station.moc"
