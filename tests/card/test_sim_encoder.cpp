/*
 * Exercises SimEncoder, which answers the dc_ call set of an encoder against SimCard objects
 * placed in its field, together with the Mifare helpers for sector geometry and access bits. init
 * gives every test a fresh encoder and handle; tests place cards built by SimDesk, select and
 * authenticate through open, then check which reads and writes the card's access conditions allow
 * and what they leave in the card's units. Later tests cover Ultralight cascade selection and page
 * rules, scripted failures and card removal, beeps, and saving and loading dump files with their
 * size and BCC checks.
 */
#include <QTemporaryDir>
#include <QTest>

#include "card/mifare.h"
#include "card/sim_card.h"
#include "card/sim_encoder.h"
#include "sim_desk.h"

using Mifare::Key;

class TestSimEncoder : public QObject {
    Q_OBJECT

    std::unique_ptr<SimEncoder> enc;
    // Handle from dc_init; every dc_ call passes it, and a wrong or closed handle is refused.
    qint32 h = 0;

    // A 1K card whose sector 1 has the given data conditions (all three blocks) and trailer
    // condition; key A = A0A1A2A3A4A5, key B = B0B1B2B3B4B5.
    static std::shared_ptr<SimCard> sector1Card(int data, int trailer)
    {
        auto card = SimDesk::factoryCard(SimCard::Type::Classic1K);
        // encodeAccess packs the four conditions into three bytes; the trailer stores them between
        // key A and the byte 0x69, followed by key B.
        const QByteArray access = Mifare::encodeAccess({data, data, data, trailer});
        card->setUnit(7, SimDesk::bytes(QStringLiteral("A0A1A2A3A4A5")) + access + '\x69'
                             + SimDesk::bytes(QStringLiteral("B0B1B2B3B4B5")));
        // Block 4 gets a known pattern so a read can be told apart from an untouched block.
        card->setUnit(4, QByteArray(16, '\x11'));
        return card;
    }

    // Selects the card, loads the key for the sector and authenticates, with mode 0 for key A and
    // 4 for key B. The && chain stops at the first nonzero return, so false does not say which
    // step failed.
    bool open(int sector, Key key)
    {
        quint32 snr;
        const quint8 mode = key == Key::A ? 0 : 4;
        const QString k = key == Key::A ? QStringLiteral("A0A1A2A3A4A5") : QStringLiteral("B0B1B2B3B4B5");
        return enc->dc_card(h, 0, snr) == 0 && enc->dc_load_key_hex(h, mode, sector, k) == 0
               && enc->dc_authentication(h, mode, sector) == 0;
    }

private slots:
    // Qt runs init before each test function, so no card, session or loaded key carries over
    // between tests.
    void init()
    {
        enc = std::make_unique<SimEncoder>();
        h = enc->dc_init(100, 115200);
        QVERIFY(h > 0);
    }

    void geometry()
    {
        // Worked: sector 12 has four blocks, so its trailer is 12*4+3 = 51; from sector 32 on,
        // sectors have sixteen blocks starting at block 128, so sector 39 ends at 128+7*16+15 =
        // 255.
        QCOMPARE(Mifare::trailerOf(12), 51);
        QCOMPARE(Mifare::trailerOf(31), 127);
        QCOMPARE(Mifare::trailerOf(32), 143);
        QCOMPARE(Mifare::trailerOf(39), 255);
        QCOMPARE(Mifare::sectorOfBlock(128), 32);
        QCOMPARE(Mifare::sectorOfBlock(254), 39);
        // In a sixteen-block sector the data blocks form groups of five: 132 is offset 4 (group
        // 0), 133 offset 5 (group 1), 142 offset 14 (group 2), and the trailer 143 is group 3.
        QCOMPARE(Mifare::accessGroupOf(132), 0);
        QCOMPARE(Mifare::accessGroupOf(133), 1);
        QCOMPARE(Mifare::accessGroupOf(142), 2);
        QCOMPARE(Mifare::accessGroupOf(143), 3);
    }

    void accessBytes_data()
    {
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<int>>("conditions");
        // Rows give the three access bytes in hex; invalid rows carry no conditions because
        // decoding must fail.
        QTest::newRow("transport") << "FF0780" << true << QList<int>{0, 0, 0, 1};
        QTest::newRow("data read-only") << "8F0787" << true << QList<int>{2, 2, 2, 1};
        QTest::newRow("keys by B") << "7F0788" << true << QList<int>{0, 0, 0, 3};
        QTest::newRow("printed A") << "EB3934" << false << QList<int>{};
        QTest::newRow("printed B") << "4D1534" << false << QList<int>{};
        QTest::newRow("one bit off") << "FF0781" << false << QList<int>{};
    }
    void accessBytes()
    {
        QFETCH(QString, bytes);
        QFETCH(bool, valid);
        QFETCH(QList<int>, conditions);
        // decodeAccess reads from the start of a trailer, so six zero bytes take key A's place
        // before the access bytes.
        const auto decoded = Mifare::decodeAccess(QByteArray(6, '\0') + SimDesk::bytes(bytes));
        QCOMPARE(decoded.has_value(), valid);
        if (valid) {
            QCOMPARE(QList<int>(decoded->begin(), decoded->end()), conditions);
            // Valid bytes must survive a decode and re-encode unchanged.
            QCOMPARE(Mifare::encodeAccess(*decoded), SimDesk::bytes(bytes));
        }
    }

    void fieldHoldsNoneOneOrTwo()
    {
        quint16 tag = 0;
        quint32 snr = 0;
        QVERIFY(enc->dc_request(h, 0, tag) != 0);
        QVERIFY(enc->dc_card(h, 0, snr) != 0);
        enc->placeCard(SimDesk::factoryCard());
        QCOMPARE(enc->dc_request(h, 0, tag), 0);
        QCOMPARE(tag, quint16(2));
        QCOMPARE(enc->dc_card(h, 0, snr), 0);
        QCOMPARE(snr, 0xD4C3B2A1u);
        // Two cards in the field at once make request and select fail; placeCard then leaves only
        // the Ultralight, so request works again.
        enc->addCard(SimDesk::factoryCard(SimCard::Type::Classic1K));
        QVERIFY(enc->dc_request(h, 0, tag) != 0);
        QVERIFY(enc->dc_card(h, 0, snr) != 0);
        enc->placeCard(SimDesk::factoryCard(SimCard::Type::Ultralight));
        QCOMPARE(enc->dc_request(h, 0, tag), 0);
        QCOMPARE(tag, quint16(0x44));
    }

    void wrongHandleOrUnpluggedFails()
    {
        enc->placeCard(SimDesk::factoryCard());
        quint16 tag;
        // A handle other than the one dc_init returned is refused even with a card present.
        QVERIFY(enc->dc_request(h + 1, 0, tag) != 0);
        QCOMPARE(enc->dc_exit(h), 0);
        QVERIFY(enc->dc_request(h, 0, tag) != 0);
        enc->setPluggedIn(false);
        // Unplugged, dc_init returns zero or less instead of a handle.
        QVERIFY(enc->dc_init(100, 115200) <= 0);
    }

    // Selection, authentication and access follow the card protocol.
    void authenticationState()
    {
        enc->placeCard(sector1Card(0, 1));
        QString data;
        QVERIFY(enc->dc_read_hex(h, 4, data) != 0);  // nothing opened yet
        QVERIFY(open(1, Key::A));
        QCOMPARE(enc->dc_read_hex(h, 4, data), 0);
        QCOMPARE(data, QString(QStringLiteral("11")).repeated(16));
        QVERIFY(enc->dc_read_hex(h, 8, data) != 0);  // another sector
        quint16 tag;
        QCOMPARE(enc->dc_request(h, 0, tag), 0);    // a new request drops the authentication
        QVERIFY(enc->dc_read_hex(h, 4, data) != 0);
        QVERIFY(open(1, Key::A));
        // A failed authentication leaves the card idle: the earlier sector is closed too.
        QCOMPARE(enc->dc_load_key_hex(h, 0, 2, QStringLiteral("000000000000")), 0);
        QVERIFY(enc->dc_authentication(h, 0, 2) != 0);
        QVERIFY(enc->dc_read_hex(h, 4, data) != 0);
        // The loaded key belongs to its sector.
        quint32 snr;
        QCOMPARE(enc->dc_card(h, 0, snr), 0);
        QVERIFY(enc->dc_authentication(h, 0, 3) != 0);
    }

    void trailerReadsBackWithoutKeyA()
    {
        enc->placeCard(sector1Card(0, 1));
        QVERIFY(open(1, Key::A));
        QString data;
        // Key A reads back as zeros; with trailer condition 1, key B still shows.
        QCOMPARE(enc->dc_read_hex(h, 7, data), 0);
        QCOMPARE(data, QStringLiteral("000000000000FF078069B0B1B2B3B4B5"));  // key B readable in transport mode
        enc->placeCard(sector1Card(0, 3));
        QVERIFY(open(1, Key::A));
        QCOMPARE(enc->dc_read_hex(h, 7, data), 0);
        // Under trailer condition 3 key B reads as zeros too, and the access bytes show that
        // condition's encoding.
        QCOMPARE(data, QStringLiteral("0000000000007F078869000000000000"));
    }

    void dataAccess_data()
    {
        QTest::addColumn<int>("data");
        QTest::addColumn<int>("trailer");
        QTest::addColumn<bool>("keyB");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("write");
        // Row names give the data condition as three bits; trailer 1 leaves key B readable,
        // trailer 3 hides it.
        QTest::newRow("000 A") << 0 << 1 << false << true << true;
        QTest::newRow("010 A read-only") << 2 << 1 << false << true << false;
        QTest::newRow("100 A") << 4 << 3 << false << true << false;
        QTest::newRow("100 B") << 4 << 3 << true << true << true;
        QTest::newRow("011 A") << 3 << 3 << false << false << false;
        QTest::newRow("011 B") << 3 << 3 << true << true << true;
        QTest::newRow("101 B") << 5 << 3 << true << true << false;
        QTest::newRow("111 A") << 7 << 3 << false << false << false;
        // Where key B can be read it cannot serve: every access after it is refused.
        QTest::newRow("000 B readable") << 0 << 1 << true << false << false;
    }
    void dataAccess()
    {
        QFETCH(int, data);
        QFETCH(int, trailer);
        QFETCH(bool, keyB);
        QFETCH(bool, read);
        QFETCH(bool, write);
        auto card = sector1Card(data, trailer);
        enc->placeCard(card);
        const Key key = keyB ? Key::B : Key::A;
        QVERIFY(open(1, key));
        QString text;
        QCOMPARE(enc->dc_read_hex(h, 5, text) == 0, read);
        // Authenticates again so the write is judged on its own, whatever the read left behind.
        QVERIFY(open(1, key));
        // 32 hex digits of AB followed by 24 zeros; the last check shows only the first 16 bytes
        // reach block 5.
        QCOMPARE(enc->dc_write_hex(h, 5, QString(QStringLiteral("AB")).repeated(16) + QString(24, QLatin1Char('0'))) == 0,
                 write);
        // A refused write must leave block 5 unchanged.
        QCOMPARE(card->unit(5) == QByteArray(16, '\xAB'), write);
    }

    void trailerWrites()
    {
        auto card = sector1Card(0, 1);
        enc->placeCard(card);
        const QByteArray before = card->unit(7);
        QVERIFY(open(1, Key::A));
        // Access bits that fail the inverted-copy check would block the sector for good.
        QVERIFY(enc->dc_write_hex(h, 7, QStringLiteral("8D63B8F06F94EB393445EEBACEEBAEEA")) != 0);
        QCOMPARE(card->unit(7), before);
        QVERIFY(open(1, Key::A));
        // Access bytes that pass the check are accepted, and the whole trailer is stored byte for
        // byte.
        QCOMPARE(enc->dc_write_hex(h, 7, QStringLiteral("3A71C0D94E258F078769EDECAABEDEEB")), 0);
        QCOMPARE(card->unit(7), SimDesk::bytes(QStringLiteral("3A71C0D94E258F078769EDECAABEDEEB")));

        // Condition 100: key B may change the keys but not the access bits, which stay as they are.
        card = sector1Card(0, 4);
        enc->placeCard(card);
        QVERIFY(open(1, Key::A));
        QVERIFY(enc->dc_write_hex(h, 7, QStringLiteral("C0C1C2C3C4C5FF078069D0D1D2D3D4D5")) != 0);
        QVERIFY(open(1, Key::B));
        QCOMPARE(enc->dc_write_hex(h, 7, QStringLiteral("C0C1C2C3C4C5FF078069D0D1D2D3D4D5")), 0);
        // The expected trailer joins the new keys with the encoding of {0, 0, 0, 4}, the condition
        // the card already had.
        QCOMPARE(card->unit(7).toHex().toUpper(), QByteArray("C0C1C2C3C4C5") + Mifare::encodeAccess({0, 0, 0, 4}).toHex().toUpper()
                                                       + "69D0D1D2D3D4D5");
    }

    void blockZeroAndBadTextRefused()
    {
        enc->placeCard(SimDesk::factoryCard());
        quint32 snr;
        QCOMPARE(enc->dc_card(h, 0, snr), 0);
        QCOMPARE(enc->dc_load_key_hex(h, 0, 0, QStringLiteral("FFFFFFFFFFFF")), 0);
        QCOMPARE(enc->dc_authentication(h, 0, 0), 0);
        // Block 0 stays refused even after sector 0 authenticated.
        QVERIFY(enc->dc_write_hex(h, 0, QString(32, QLatin1Char('0'))) != 0);
        // Sector 40 is out of range, and key text must be exactly 12 hex digits, in either letter
        // case.
        QVERIFY(enc->dc_load_key_hex(h, 0, 40, QStringLiteral("FFFFFFFFFFFF")) != 0);
        QVERIFY(enc->dc_load_key_hex(h, 0, 1, QStringLiteral("FFFFFFFFFFF")) != 0);
        QVERIFY(enc->dc_load_key_hex(h, 0, 1, QStringLiteral("FFFFFFFFFFFG")) != 0);
        QCOMPARE(enc->dc_load_key_hex(h, 0, 1, QStringLiteral("ffffffffffff")), 0);
        QCOMPARE(enc->dc_card(h, 0, snr), 0);
        QCOMPARE(enc->dc_authentication(h, 0, 1), 0);
        // Block text shorter than 32 digits or holding a non-hex character is refused.
        QVERIFY(enc->dc_write_hex(h, 4, QString(31, QLatin1Char('0'))) != 0);
        QVERIFY(enc->dc_write_hex(h, 4, QString(31, QLatin1Char('0')) + QLatin1Char('x')) != 0);
    }

    void bigSectorsOnlyOn4K()
    {
        enc->placeCard(SimDesk::factoryCard(SimCard::Type::Classic1K));
        quint32 snr;
        QCOMPARE(enc->dc_card(h, 0, snr), 0);
        QCOMPARE(enc->dc_load_key_hex(h, 0, 32, QStringLiteral("FFFFFFFFFFFF")), 0);
        // Loading a key for sector 32 works regardless of card, but authentication needs a card
        // that has that sector.
        QVERIFY(enc->dc_authentication(h, 0, 32) != 0);
        enc->placeCard(SimDesk::factoryCard());
        QCOMPARE(enc->dc_card(h, 0, snr), 0);
        // No key is loaded again: the one loaded for sector 32 while the 1K card was present is
        // used after placeCard.
        QCOMPARE(enc->dc_authentication(h, 0, 32), 0);
        QString data;
        // Block 140 lies in sector 32, which covers blocks 128 to 143.
        QCOMPARE(enc->dc_write_hex(h, 140, QStringLiteral("0102030405060708090A0B0C0D0E0F10")), 0);
        QCOMPARE(enc->dc_read_hex(h, 140, data), 0);
        QCOMPARE(data, QStringLiteral("0102030405060708090A0B0C0D0E0F10"));
    }

    void ultralight()
    {
        auto card = SimDesk::factoryCard(SimCard::Type::Ultralight);
        enc->placeCard(card);
        quint16 tag;
        quint32 snr, snr2;
        QByteArray buf;
        QString data;
        QCOMPARE(enc->dc_request(h, 0, tag), 0);
        QCOMPARE(enc->dc_card(h, 0, snr), 0);
        QCOMPARE(snr, 0x22110488u);
        QVERIFY(enc->dc_read_hex(h, 4, data) != 0);  // the second cascade level is still missing
        QCOMPARE(enc->dc_load_key_hex(h, 0, 13, QStringLiteral("2B8D05F3C716")), 0);
        QVERIFY(enc->dc_authentication(h, 0, 13) != 0);  // no sectors, no keys
        QCOMPARE(enc->dc_card(h, 0, snr), 0);
        // dc_anticoll2 returns the second serial part, and dc_select2 accepts only that value
        // back, returning 16 bytes.
        QCOMPARE(enc->dc_anticoll2(h, 0, snr2), 0);
        QCOMPARE(snr2, 0x66554433u);
        QVERIFY(enc->dc_select2(h, snr2 + 1, buf) != 0);
        QCOMPARE(enc->dc_select2(h, snr2, buf), 0);
        QCOMPARE(buf.size(), 16);

        // Only the first 8 digits are written; a read returns four pages and wraps after 15.
        QCOMPARE(enc->dc_write_hex(h, 15, QStringLiteral("A1A2A3A4") + QString(24, QLatin1Char('0'))), 0);
        // Of the 12 digits only B1B2B3B4 reaches page 4, as the last check of this test confirms.
        QCOMPARE(enc->dc_write_hex(h, 4, QStringLiteral("B1B2B3B4FFFF")), 0);
        // Reading page 14 returns pages 14, 15, 0 and 1; the last two come from the card so the
        // check does not fix their values.
        QCOMPARE(enc->dc_read_hex(h, 14, data), 0);
        QCOMPARE(data, QStringLiteral("00000000A1A2A3A4") + QString::fromLatin1(card->unit(0).toHex().toUpper())
                           + QString::fromLatin1(card->unit(1).toHex().toUpper()));
        // Page 16 and block 51 lie beyond the 16 pages.
        QVERIFY(enc->dc_read_hex(h, 16, data) != 0);
        QVERIFY(enc->dc_write_hex(h, 51, QStringLiteral("3A71C0D94E25FF078069EEBACEEBAEEA")) != 0);

        // Full Ultralight selection, repeated after each refused write.
        const auto select = [&] {
            return enc->dc_card(h, 0, snr) == 0 && enc->dc_anticoll2(h, 0, snr2) == 0 && enc->dc_select2(h, snr2, buf) == 0;
        };
        QVERIFY(select());
        QVERIFY(enc->dc_write_hex(h, 1, QStringLiteral("00000000")) != 0);  // serial number
        QVERIFY(enc->dc_write_hex(h, 5, QStringLiteral("00000000")) != 0);  // the refusal left the card idle
        QVERIFY(select());
        // The one-time page only gains bits; a lock bit makes its page read-only.
        QCOMPARE(enc->dc_write_hex(h, 3, QStringLiteral("0F000000")), 0);
        QCOMPARE(enc->dc_write_hex(h, 3, QStringLiteral("F0000000")), 0);
        // 0F followed by F0 gives FF, since bits already set are kept.
        QCOMPARE(card->unit(3), SimDesk::bytes(QStringLiteral("FF000000")));
        QCOMPARE(enc->dc_write_hex(h, 2, QStringLiteral("00001000")), 0);  // lock page 4
        // Bytes 2 and 3 of page 2 hold the lock bits just written.
        QCOMPARE(card->unit(2).mid(2), SimDesk::bytes(QStringLiteral("1000")));
        QVERIFY(enc->dc_write_hex(h, 4, QStringLiteral("C1C2C3C4")) != 0);
        QVERIFY(select());
        QCOMPARE(enc->dc_write_hex(h, 5, QStringLiteral("C1C2C3C4")), 0);
        // Page 4 keeps the data written before the lock.
        QCOMPARE(card->unit(4), SimDesk::bytes(QStringLiteral("B1B2B3B4")));
    }

    void faultInjection()
    {
        auto card = SimDesk::factoryCard();
        enc->placeCard(card);
        quint32 snr;
        QCOMPARE(enc->dc_card(h, 0, snr), 0);
        QCOMPARE(enc->dc_load_key_hex(h, 0, 1, QStringLiteral("FFFFFFFFFFFF")), 0);
        QCOMPARE(enc->dc_authentication(h, 0, 1), 0);
        const QString text = QString(QStringLiteral("22")).repeated(16);
        int written = 0;
        // Called once per write that reaches the card, with the card that changed.
        enc->onCardWritten = [&written, &card](SimCard &c) {
            QCOMPARE(&c, card.get());
            ++written;
        };
        // The second write from now fails and changes nothing.
        enc->failCall(QStringLiteral("dc_write_hex"), 2);
        // Counting starts here: this write succeeds and the next one fails.
        QCOMPARE(enc->dc_write_hex(h, 4, text), 0);
        QVERIFY(enc->dc_write_hex(h, 5, text) != 0);
        QCOMPARE(enc->dc_write_hex(h, 6, text), 0);
        QCOMPARE(card->unit(5), QByteArray(16, '\0'));
        QCOMPARE(card->unit(6), QByteArray(16, '\x22'));
        QCOMPARE(written, 2);  // not for the failed write
        // The next call fails, whatever it is.
        enc->failCall(1);
        QString data;
        QVERIFY(enc->dc_read_hex(h, 4, data) != 0);
        // The injected failure is used up after one call.
        QCOMPARE(enc->dc_read_hex(h, 4, data), 0);
        // The card leaves after two more calls.
        enc->removeCardAfter(2);
        QCOMPARE(enc->dc_read_hex(h, 4, data), 0);
        QCOMPARE(enc->dc_read_hex(h, 5, data), 0);
        // The third read after removeCardAfter finds the field empty.
        QVERIFY(enc->dc_read_hex(h, 6, data) != 0);
        QCOMPARE(enc->cardsInField(), 0);
        // Each call is logged as name, block and return code; the last entry carries the no-card
        // code.
        QCOMPARE(enc->calls().last().toString(), QStringLiteral("dc_read_hex(6)=%1").arg(SimEncoder::NoCard));
    }

    void beepsAreCounted()
    {
        QCOMPARE(enc->dc_beep(h, 10), 0);
        QCOMPARE(enc->dc_beep(h, 15), 0);
        // Durations are recorded in call order.
        QCOMPARE(enc->beeps(), (QList<int>{10, 15}));
    }

    void dumpRoundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("1K") << int(SimCard::Type::Classic1K) << 1024;
        QTest::newRow("4K") << int(SimCard::Type::Classic4K) << 4096;
        QTest::newRow("Ultralight") << int(SimCard::Type::Ultralight) << 64;
    }
    void dumpRoundTrip()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        auto card = SimDesk::factoryCard(SimCard::Type(type));
        // Every third unit from 4 is filled with its own index so units differ; Classic trailers
        // are skipped to keep their access bits valid.
        for (int i = 4; i < card->unitCount(); i += 3)
            if (!card->isClassic() || !Mifare::isTrailer(i))
                card->setUnit(i, QByteArray(card->unitSize(), char(i)));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("card.mfd"));
        QVERIFY(card->save(path).ok);
        // The file holds the whole card: 1024, 4096 or 64 bytes.
        QCOMPARE(QFileInfo(path).size(), qint64(size));
        const Result<SimCard> back = SimCard::load(path);
        QVERIFY(back.ok());
        QCOMPARE(back->dump(), card->dump());
        QCOMPARE(int(back->type()), type);
        QCOMPARE(back->uid(), card->uid());
    }

    void badDumpsRefused_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QString>("says");
        // QByteArray has value semantics, so later edits of classic and ul do not change rows
        // already added.
        QByteArray classic = SimDesk::factoryCard(SimCard::Type::Classic1K)->dump();
        QByteArray ul = SimDesk::factoryCard(SimCard::Type::Ultralight)->dump();
        QTest::newRow("short") << classic.left(1000) << "1000";
        QTest::newRow("empty") << QByteArray() << "has 0";
        // Flipping one bit of byte 4 must trip the BCC check.
        classic[4] = char(classic[4] ^ 1);
        QTest::newRow("classic BCC") << classic << "BCC";
        // ul0 flips byte 3 and ul flips byte 8, so each Ultralight row breaks one check.
        QByteArray ul0 = ul;
        ul0[3] = char(ul0[3] ^ 1);
        QTest::newRow("ultralight BCC0") << ul0 << "BCC";
        ul[8] = char(ul[8] ^ 1);
        QTest::newRow("ultralight BCC1") << ul << "BCC";
    }
    void badDumpsRefused()
    {
        QFETCH(QByteArray, dump);
        QFETCH(QString, says);
        const Result<SimCard> card = SimCard::fromDump(dump);
        QVERIFY(!card.ok());
        // The failure text must name the cause, either the size found or BCC.
        QVERIFY2(card.failure().literal.contains(says), qPrintable(card.failure().literal));
    }
};

QTEST_GUILESS_MAIN(TestSimEncoder)
#include "test_sim_encoder.moc"
