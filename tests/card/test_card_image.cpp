/*
 * Unit tests for the card-image helpers, which treat a card's 48 bytes as a list of two-digit hex
 * strings. Most cases start from PreparedImage(), call one helper that fills a few byte positions,
 * read those positions back with ImageHex, and compare untouched ranges against zeros. Data-driven
 * slots pair a _data method, which declares columns and rows, with a test method that QFETCHes
 * them. Catalogue lookups go through fakeText, so each expected name is simply "section/key". One
 * case runs against a temporary database for each engine that the data macro supplies.
 */
#include <QSet>
#include <QTest>

#include "card/card_image.h"
#include "core/errors.h"
#include "support/temp_home.h"

namespace {

// A catalogue stand-in that names every text by its section and key.
QString fakeText(const QString &section, const QString &key) { return section + QLatin1Char('/') + key; }

}  // namespace

class TestCardImage : public QObject {
    Q_OBJECT

private slots:
    void preparedImage()
    {
        const QStringList image = PreparedImage();
        QCOMPARE(image.size(), 48);
        // ImageHex(image, 0, 48) joins all 48 entries: 88 zero digits for bytes 0..43, then the
        // marker in bytes 44..47.
        QCOMPARE(ImageHex(image, 0, 48), QString(88, QLatin1Char('0')) + QStringLiteral("01010205"));
        QVERIFY(ImageWellFormed(image));
        // The valid image is copied before it is damaged, so the first check stays meaningful; a
        // single digit and a G digit must each be rejected.
        QStringList bad = image;
        bad[3] = QStringLiteral("D");
        QVERIFY(!ImageWellFormed(bad));
        bad[3] = QStringLiteral("0G");
        QVERIFY(!ImageWellFormed(bad));
    }

    // The empty row gives FFFF, and the two case rows show that input hex is accepted in either
    // case while the result comes back in upper case.
    void crc16_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("crc");
        QTest::newRow("check value") << "313233343536373839" << "29B1";
        QTest::newRow("empty") << "" << "FFFF";
        QTest::newRow("lower case") << "0d000000" << "BD46";
        QTest::newRow("upper case") << "0D000000" << "BD46";
    }
    void crc16()
    {
        QFETCH(QString, hex);
        QFETCH(QString, crc);
        QCOMPARE(Crc16Hex(hex), crc);
    }

    void standardCrcPlacesHighByteIn43()
    {
        QStringList image = PreparedImage();
        image[3] = QStringLiteral("0D");
        // Byte 4 is set to FF even though it lies outside the summed range, so the expected BA77
        // holds only if the helper skips it.
        image[4] = QStringLiteral("FF");  // not part of the input
        image[5] = QStringLiteral("01");
        image[6] = QStringLiteral("02");
        image[7] = QStringLiteral("03");
        QCOMPARE(WriteStandardCrc(image), QStringLiteral("BA77"));
        // The result is split: its high byte BA goes to byte 43 and its low byte 77 to byte 42.
        QCOMPARE(image[43], QStringLiteral("BA"));
        QCOMPARE(image[42], QStringLiteral("77"));
        // Byte 33 lies inside the summed range, so changing it must change the result.
        image[33] = QStringLiteral("01");
        QVERIFY(WriteStandardCrc(image) != QStringLiteral("BA77"));
    }

    // 09 never comes up; 00-08 and every pair from 10 to 99 do.
    void randomDigitsPairs()
    {
        // A fixed seed makes the 20000 draws repeatable, so every run sees the same set of values.
        RandomSource random(7);
        QStringList image = PreparedImage();
        QSet<QString> seen;
        for (int i = 0; i < 20000; ++i) {
            // RandomDigits fills bytes 9..11 inclusive with two-digit decimal strings and returns
            // them joined, six digits for these three bytes.
            const QString all = RandomDigits(image, 9, 11, random);
            QCOMPARE(all, image[9] + image[10] + image[11]);
            for (int b = 9; b <= 11; ++b)
                seen.insert(image[b]);
        }
        // The expected set is the 99 values from 00 to 99, leaving out 09.
        QSet<QString> expected;
        for (int v = 0; v <= 99; ++v)
            if (v != 9)
                expected.insert(QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')));
        QCOMPARE(seen, expected);
        // Bytes 0..8 must keep their prepared zeros.
        QCOMPARE(ImageHex(image, 0, 9), QString(18, QLatin1Char('0')));  // nothing else touched
    }

    void staffNumbers_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("code");
        // Each row picks one of the three setters by index; code is the type byte that setter must
        // write into byte 3.
        QTest::newRow("0C") << 0 << "0C";
        QTest::newRow("83") << 1 << "83";
        QTest::newRow("81") << 2 << "81";
    }
    void staffNumbers()
    {
        QFETCH(int, which);
        QFETCH(QString, code);
        RandomSource random(3);
        IssueTexts texts;
        QStringList image = PreparedImage();
        // The three setters share one signature: the image, the value for byte 7, the texts that
        // receive the new number, and the random source.
        const auto set = which == 0 ? SetStaffNo0C : which == 1 ? SetStaffNo83 : SetStaffNo81;
        set(image, QStringLiteral("05"), texts, random);
        QCOMPARE(image[3], code);
        QCOMPARE(image[7], QStringLiteral("05"));
        // The six-digit number goes both into texts.NewCardNo and into bytes 4..6;
        // CardNumberFromImage reads it back from there, except for type 83, which carries no
        // number.
        QCOMPARE(texts.NewCardNo.size(), 6);
        QCOMPARE(image[4] + image[5] + image[6], texts.NewCardNo);
        QCOMPARE(CardNumberFromImage(image), code == QLatin1String("83") ? QString() : texts.NewCardNo);
    }

    void replaceFields()
    {
        QStringList image = PreparedImage();
        // The first value goes to byte 4 and the second to bytes 12..14.
        SetReplaceFields(image, QStringLiteral("01"), QStringLiteral("123456"));
        QCOMPARE(image[4], QStringLiteral("01"));
        QCOMPARE(ImageHex(image, 12, 3), QStringLiteral("123456"));
        // A four-digit number is padded on the left to six digits, so 4321 becomes 004321 and the
        // image stays well formed.
        SetReplaceFields(image, QStringLiteral("01"), QStringLiteral("4321"));  // every byte keeps two digits
        QCOMPARE(ImageHex(image, 12, 3), QStringLiteral("004321"));
        QVERIFY(ImageWellFormed(image));
    }

    void bitMasks_data()
    {
        QTest::addColumn<QList<bool>>("boxes");
        QTest::addColumn<QString>("hex");
        // Box i sets bit i, so the first box is bit 0 and the eighth is bit 7; a list shorter than
        // eight leaves the rest clear, so false,true,true sets bits 1 and 2, giving 06.
        QTest::newRow("none") << QList<bool>(8, false) << "00";
        QTest::newRow("first is bit 0") << QList<bool>{true, false, false, false, false, false, false, false} << "01";
        QTest::newRow("last is bit 7") << QList<bool>{false, false, false, false, false, false, false, true} << "80";
        QTest::newRow("three boxes") << QList<bool>{false, true, true} << "06";
        QTest::newRow("all") << QList<bool>(8, true) << "FF";
    }
    void bitMasks()
    {
        QFETCH(QList<bool>, boxes);
        QFETCH(QString, hex);
        QStringList image = PreparedImage();
        // Both functions encode the boxes the same way and return the hex; they differ only in the
        // byte that receives the mask.
        QCOMPARE(BoxBitsTo15(image, boxes), hex);
        QCOMPARE(BoxBitsTo29(image, boxes), hex);
        QCOMPARE(image[15], hex);
        QCOMPARE(image[29], hex);
    }

    void arrayBits_data()
    {
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("hex");
        // Entry first+i becomes bit i over the inclusive range first..first+7: with first 8,
        // entries 8 and 9 give 03; with first 16, only entry 23 is set, giving bit 7, 80.
        QTest::newRow("entry 0 is bit 0") << "100000000000000000000000" << 0 << "01";
        QTest::newRow("entry 7 is bit 7") << "000000010000000000000000" << 0 << "80";
        QTest::newRow("second byte") << "000000001100000000000001" << 8 << "03";
        QTest::newRow("third byte") << "000000001100000000000001" << 16 << "80";
    }
    void arrayBits()
    {
        QFETCH(QString, array);
        QFETCH(int, first);
        QFETCH(QString, hex);
        QCOMPARE(ArrayBitsToHex(array, first, first + 7), hex);
        // A list of one-character entries must give the same answer as the string.
        QStringList entries;
        for (QChar c : array)
            entries << QString(c);
        QCOMPARE(ArrayBitsToHex(entries, first, first + 7), hex);
    }

    void dateTimeFields_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("weekday");
        // Weekdays are numbered with Sunday as 0 up to Saturday as 6.
        QTest::newRow("Sunday is 0") << QDate(2026, 12, 13) << "00";
        QTest::newRow("Saturday is 6") << QDate(2026, 12, 19) << "06";
        QTest::newRow("Monday is 1") << QDate(2026, 12, 14) << "01";
    }
    void dateTimeFields()
    {
        QFETCH(QDate, date);
        QFETCH(QString, weekday);
        QStringList image = PreparedImage();
        // The seven positions receive second, minute, hour, day, month, weekday and two-digit
        // year, in that order, each as two decimal digits; so 9:05:07 becomes 07 05 09 in bytes
        // 16..18.
        WriteDateTimeFields(image, {16, 17, 18, 19, 20, 21, 22}, date, QTime(9, 5, 7));
        QCOMPARE(ImageHex(image, 16, 7),
                 QStringLiteral("070509") + date.toString(QStringLiteral("dd")) + QStringLiteral("12") + weekday
                     + QStringLiteral("26"));
        // Bytes 23..43 are left as prepared.
        QCOMPARE(ImageHex(image, 23, 21), QString(42, QLatin1Char('0')));
    }

    void validityBytes()
    {
        QStringList image = PreparedImage();
        // WriteValidity stores the start and then the end, six bytes each, as second, minute,
        // hour, day, month and two-digit year, in bytes 16..21 and 22..27; so 14:00:05 becomes 05
        // 00 14.
        WriteValidity(image, QDateTime(QDate(2026, 9, 3), QTime(14, 0, 5)), QDateTime(QDate(2026, 12, 15), QTime(12, 30)));
        QCOMPARE(ImageHex(image, 16, 12), QStringLiteral("050014030926" "003012151226"));
        image = PreparedImage();
        // WriteValidityDates writes the start day, month and year into bytes 24..26 and the end
        // day into 27, leaves 28..29 at zero, and writes the end month and year into 30..31.
        WriteValidityDates(image, QDate(2026, 9, 3), QDate(2027, 1, 31));
        QCOMPARE(ImageHex(image, 24, 8), QStringLiteral("030926" "31" "0000" "0127"));
        QCOMPARE(ImageHex(image, 0, 24), QString(48, QLatin1Char('0')));
    }

    // Issuers store a start 100 days early; only the flag brings the chosen start back.
    void validityStartRoundTrip()
    {
        const QDateTime chosen(QDate(2026, 12, 12), QTime(14, 0, 0));
        QStringList image = PreparedImage();
        WriteValidity(image, chosen.addDays(-100), chosen.addDays(3));
        const QString start = ImageHex(image, 16, 6);
        QCOMPARE(DecodeCardDateTime(start, true), QStringLiteral("2026/12/12 14:00:00"));
        QCOMPARE(DecodeCardDateTime(start, false), QStringLiteral("2026/09/03 14:00:00"));
        // The end is stored as given, three days after the chosen moment, so it decodes without
        // the flag.
        QCOMPARE(DecodeCardDateTime(ImageHex(image, 22, 6), false), QStringLiteral("2026/12/15 14:00:00"));
        WriteValidityDates(image, chosen.date().addDays(-100), chosen.date());
        // DecodeCardDate fills a caller-given pattern in which dd, mm and yyyy are replaced; the
        // two calls show two different orders.
        QCOMPARE(DecodeCardDate(ImageHex(image, 24, 3), true, QStringLiteral("dd.mm.yyyy")), QStringLiteral("12.12.2026"));
        QCOMPARE(DecodeCardDate(QStringLiteral("251226"), false, QStringLiteral("yyyy-mm-dd")), QStringLiteral("2026-12-25"));
        // The six bytes are second 56, minute 34, hour 12, day 25, month 12 and year 26; with the
        // flag set, adding 100 days carries the result into the following year.
        QCOMPARE(DecodeCardDateTime(QStringLiteral("563412251226"), true), QStringLiteral("2027/04/04 12:34:56"));
    }

    void badCardDatesThrow_data()
    {
        QTest::addColumn<QString>("digits");
        // The two literals join into twelve characters with an A among the month digits; the short
        // row has only ten digits.
        QTest::newRow("letter in the month") << "0000001" "20A26";
        QTest::newRow("day 32") << "000000320126";
        QTest::newRow("hour 24") << "000024010126";
        QTest::newRow("minute 60") << "006000010126";
        QTest::newRow("too short") << "0000000101";
    }
    void badCardDatesThrow()
    {
        QFETCH(QString, digits);
        // Each malformed input must raise CommandError rather than return any text.
        QVERIFY_THROWS_EXCEPTION(CommandError, DecodeCardDateTime(digits, false));
    }

    void numberConversions()
    {
        // HexToBinText gives eight binary digits per byte, most significant bit first, and accepts
        // lower case; a non-hex digit, empty text, a minus sign or a binary digit 2 throws
        // CommandError.
        QCOMPARE(HexToBinText(QStringLiteral("A5")), QStringLiteral("10100101"));
        QCOMPARE(HexToBinText(QStringLiteral("0f")), QStringLiteral("00001111"));
        QCOMPARE(HexTextToInt(QStringLiteral("0B")), 11);
        QCOMPARE(HexTextToInt(QStringLiteral("ff")), 255);
        QCOMPARE(BinTextToInt(QStringLiteral("10000001")), 129);
        QCOMPARE(BinTextToInt(HexToBinText(QStringLiteral("3C"))), 0x3C);
        QVERIFY_THROWS_EXCEPTION(CommandError, HexToBinText(QStringLiteral("G1")));
        QVERIFY_THROWS_EXCEPTION(CommandError, HexTextToInt(QStringLiteral("")));
        QVERIFY_THROWS_EXCEPTION(CommandError, HexTextToInt(QStringLiteral("-1")));
        QVERIFY_THROWS_EXCEPTION(CommandError, BinTextToInt(QStringLiteral("102")));
    }

    void doorRights()
    {
        QStringList memo;
        // An all-zero mask adds nothing to the memo, not even the heading line.
        ListDoorRights(memo, QStringLiteral("Doors"), QStringLiteral("00000000"), fakeText);
        QVERIFY(memo.isEmpty());
        // Character 8 is the first door.
        ListDoorRights(memo, QStringLiteral("Doors"), HexToBinText(QStringLiteral("85")), fakeText);
        // 85 is 10000101; counting characters from 1, a set character n names CheckBox(9-n), so
        // characters 8, 6 and 1 give boxes 1, 3 and 8, listed in ascending order below the
        // heading.
        QCOMPARE(memo, (QStringList{"Doors:", "    > CheckBox/CheckBox1", "    > CheckBox/CheckBox3",
                                    "    > CheckBox/CheckBox8"}));
    }

    void cardNumberTable_data()
    {
        // Each row maps a type code to the first byte of its three-byte card number, or to -1 for
        // codes without one; the row 0d shows the lookup ignores case.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("first");
        for (const char *c : {"0A", "84"})
            QTest::newRow(c) << c << 16;
        QTest::newRow("0B") << "0B" << 12;
        for (const char *c : {"0C", "81"})
            QTest::newRow(c) << c << 4;
        for (const char *c : {"0D", "0E", "80", "0d"})
            QTest::newRow(c) << c << 9;
        for (const char *c : {"83", "0F", "60", "77", "A3"})
            QTest::newRow(c) << c << -1;
    }
    void cardNumberTable()
    {
        QFETCH(QString, code);
        QFETCH(int, first);
        QCOMPARE(CardNumberFirstByte(code), first);
        QStringList image = PreparedImage();
        image[3] = code;
        // Bytes 4..19 hold their own index in decimal, so the expected number spells where it came
        // from: a start of 9 gives 091011.
        for (int b = 4; b < 20; ++b)
            image[b] = QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'));
        const QString expected = first < 0 ? QString() : ImageHex(image, first, 3);
        QCOMPARE(CardNumberFromImage(image), expected);
    }

    void cardTypeNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("name");
        // Known codes map to fixed catalogue entries in either case; 0C splits on whether its
        // number is all zeros; any other code passes its card number to the lookup callback.
        QTest::newRow("guest") << "0D" << "123456" << "Menu/m2";
        QTest::newRow("0A") << "0A" << "123456" << "Menu/m4";
        QTest::newRow("0B") << "0B" << "" << "bitbtn/bitbtn4";
        QTest::newRow("0F") << "0F" << "" << "RadioButton/RadioButton7";
        QTest::newRow("0E") << "0e" << "" << "Menu/m3";
        QTest::newRow("12") << "12" << "" << "label/lb41";
        QTest::newRow("13") << "13" << "" << "label/lbzigbee";
        QTest::newRow("61") << "61" << "" << "Menu/m1506";
        QTest::newRow("18") << "18" << "" << "bitbtn/bitbtn25";
        QTest::newRow("0C numbered") << "0C" << "123456" << "RadioButton/RadioButton4";
        QTest::newRow("0C without number") << "0C" << "000000" << "label/lb40";
        QTest::newRow("other code") << "77" << "654321" << "logged 654321";
    }
    void cardTypeNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, cardNo);
        QFETCH(QString, name);
        QCOMPARE(CardTypeName(code, cardNo, fakeText, [](const QString &no) -> QString { return QStringLiteral("logged ") + no; }),
                 name);
    }

    // The rows come from a macro that supplies the postgres column, so this case runs once per
    // database engine.
    void cardTypeNameFromIssueLog_data() { TESSAVANE_DB_ENGINES(); }
    void cardTypeNameFromIssueLog()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = home.startSession();
        const QDateTime t(QDate(2026, 12, 1), QTime(9, 0));
        // The three records share one card number and are inserted out of time order; the expected
        // name is the one with the latest time, not the last one inserted.
        s->dm.AddIssueRecord(QStringLiteral("Old kind"), {}, QStringLiteral("654321"), {}, {}, {}, {}, {}, t);
        s->dm.AddIssueRecord(QStringLiteral("New kind"), {}, QStringLiteral("654321"), {}, {}, {}, {}, {}, t.addDays(2));
        s->dm.AddIssueRecord(QStringLiteral("Middle"), {}, QStringLiteral("654321"), {}, {}, {}, {}, {}, t.addDays(1));
        QCOMPARE(CardTypeName(QStringLiteral("77"), QStringLiteral("654321"), s->settings, s->dm), QStringLiteral("New kind"));
        // An unknown number gives an empty name, while a known code such as 0D takes its catalogue
        // text without using the log.
        QCOMPARE(CardTypeName(QStringLiteral("77"), QStringLiteral("111111"), s->settings, s->dm), QString());
        QCOMPARE(CardTypeName(QStringLiteral("0D"), QStringLiteral("654321"), s->settings, s->dm),
                 s->text(QStringLiteral("Menu"), QStringLiteral("m2")));
    }

    void kindNames()
    {
        // Each kind name comes from a fixed catalogue entry, so fakeText shows which section and
        // key each one uses.
        const KindNames k = KindNames::load(fakeText);
        QCOMPARE(k.master, QStringLiteral("Cardtype/P1"));
        QCOMPARE(k.room, QStringLiteral("Cardtype/P6"));
        QCOMPARE(k.guest, QStringLiteral("Cardtype/P7"));
        QCOMPARE(k.function, QStringLiteral("Cardtype/P8"));
        QCOMPARE(k.normallyOpen, QStringLiteral("Cardtype/P12"));
        QCOMPARE(k.hidden, QStringLiteral("Cardtype/P13"));
        QCOMPARE(k.checkout, QStringLiteral("RadioButton/RadioButton21"));
    }

    void authCode()
    {
        QStringList image = PreparedImage();
        // The hex text is upper-cased into bytes 0..2, and byte 3 keeps its prepared 00.
        FillAuthCode(image, QStringLiteral("9a5b17"));
        QCOMPARE(ImageHex(image, 0, 4), QStringLiteral("9A5B1700"));
    }
};

QTEST_GUILESS_MAIN(TestCardImage)
#include "test_card_image.moc"
