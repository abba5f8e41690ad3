/*
 * Builds and reads card images. An image is a list of two-character uppercase hex strings, one per
 * byte. PreparedImage starts an image, setters fill it field by field, and WriteStandardCrc seals
 * it with a checksum. ImageHex joins an image back into one hex string. The reading side takes the
 * type code from byte 3 to find the card number and names the card kind from catalogue texts. It
 * also decodes card dates, whose digit pairs run smallest unit first. Bad digits end the command
 * with a CommandError.
 */
#include "card/card_image.h"

#include <cctype>

#include "core/date_pattern.h"
#include "core/errors.h"
#include "db/dm.h"
#include "settings/settings.h"

namespace {

// hex2 keeps the low eight bits, so hex2(10) is "0A". dec2 keeps the last two decimal digits, so
// dec2(2024) is "24" and dec2(7) is "07".
QString hex2(int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }
QString dec2(int v) { return QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0')); }

// Puts six random digits in bytes 4 to 6 and records them as the new card number. Bytes 3 and 7
// get the type code and its sub-code.
void setStaffNo(QStringList &image, const QString &code, const QString &subCode, IssueTexts &texts,
                RandomSource &random)
{
    texts.NewCardNo = RandomDigits(image, 4, 6, random);
    image[3] = code;
    image[7] = subCode;
}

// Two decimal digits of a card date, or the error that ends the command.
int pair(const QString &digits, int index)
{
    // Pair `index` covers characters index*2 and index*2+1. A short string or a non-digit
    // character throws an error.
    const QString p = digits.mid(index * 2, 2);
    bool ok = p.size() == 2 && p.at(0).isDigit() && p.at(1).isDigit();
    const int v = ok ? p.toInt(&ok) : 0;
    if (!ok)
        throw CommandError(QStringLiteral("'%1' is not a valid date or time on the card").arg(p));
    return v;
}

QDate cardDate(const QString &digits, int dayPair)
{
    // Pairs run day, month, year from dayPair, and the year is taken as 20yy. For example,
    // "150324" with dayPair 0 gives 15 March 2024. An impossible date such as day 31 of month 02
    // throws an error.
    const QDate d(2000 + pair(digits, dayPair + 2), pair(digits, dayPair + 1), pair(digits, dayPair));
    if (!d.isValid())
        throw CommandError(QStringLiteral("'%1' is not a valid date on the card").arg(digits.mid(dayPair * 2, 6)));
    return d;
}

}  // namespace

TextLookup textsOf(const Settings &settings)
{
    // The lambda holds a reference to `settings`, so the lookup must not outlive it.
    return [&settings](const QString &section, const QString &key) { return settings.text(section, key); };
}

QStringList PreparedImage()
{
    QStringList image;
    image.reserve(CardImageLayout::kBytes);
    // The result has 48 entries: 44 "00" bytes, then the four fixed closing bytes.
    for (int i = 0; i < 44; ++i)
        image << QStringLiteral("00");
    image << QStringLiteral("01") << QStringLiteral("01") << QStringLiteral("02") << QStringLiteral("05");
    return image;
}

QString ImageHex(const QStringList &image, int first, int count)
{
    QString out;
    // A range that runs past the end of the list is cut short instead of failing.
    for (int i = first; i < first + count && i < image.size(); ++i)
        out += image.at(i);
    return out;
}

bool ImageWellFormed(const QStringList &image)
{
    if (image.size() != CardImageLayout::kBytes)
        return false;
    // Each entry must be exactly two ASCII hex digits.
    for (const QString &b : image) {
        if (b.size() != 2)
            return false;
        for (QChar c : b)
            if (!isxdigit(c.toLatin1()) || c.unicode() > 0x7F)
                return false;
    }
    return true;
}

void FillAuthCode(QStringList &image, const QString &authCode)
{
    const QString code = authCode.toUpper();
    // Bytes 0 to 2 take the first six characters of the code. A shorter code leaves short or empty
    // entries, which ImageWellFormed rejects.
    for (int i = 0; i < 3; ++i)
        image[i] = code.mid(i * 2, 2);
}

QString RandomDigits(QStringList &image, int first, int last, RandomSource &random)
{
    QString all;
    for (int i = first; i <= last; ++i) {
        // A draw with two or more digits gives its first two. For example, 457 gives "45". A
        // single-digit draw gets a second random digit, so 3 then 6 gives "36".
        const int r = random.below(999);
        const QString p = r >= 10 ? QString::number(r).left(2) : QString::number(r) + QString::number(random.below(9));
        image[i] = p;
        all += p;
    }
    return all;
}

void SetStaffNo0C(QStringList &image, const QString &subCode, IssueTexts &texts, RandomSource &random)
{
    setStaffNo(image, QStringLiteral("0C"), subCode, texts, random);
}

void SetStaffNo83(QStringList &image, const QString &subCode, IssueTexts &texts, RandomSource &random)
{
    setStaffNo(image, QStringLiteral("83"), subCode, texts, random);
}

void SetStaffNo81(QStringList &image, const QString &subCode, IssueTexts &texts, RandomSource &random)
{
    setStaffNo(image, QStringLiteral("81"), subCode, texts, random);
}

void SetReplaceFields(QStringList &image, const QString &flag, const QString &cardNo)
{
    // Short numbers are padded so that every byte keeps its two digits.
    const QString number = cardNo.trimmed().rightJustified(6, QLatin1Char('0'), true);
    image[4] = flag;
    for (int i = 0; i < 3; ++i)
        image[12 + i] = number.mid(i * 2, 2);
}

QString BoxBitsToHex(const QList<bool> &boxes)
{
    int mask = 0;
    // Box i sets bit i, and only the first eight boxes count. For example, true, false, true gives
    // 5, which is written as "05".
    for (int i = 0; i < boxes.size() && i < 8; ++i)
        if (boxes.at(i))
            mask |= 1 << i;
    return hex2(mask);
}

QString BoxBitsTo15(QStringList &image, const QList<bool> &boxes) { return image[15] = BoxBitsToHex(boxes); }

QString BoxBitsTo29(QStringList &image, const QList<bool> &boxes) { return image[29] = BoxBitsToHex(boxes); }

QString ArrayBitsToHex(const QStringList &array, int first, int last)
{
    int mask = 0;
    // The entry at `first` is bit 0. For example, "1","0","1","1" from 0 to 3 gives 13, which is
    // "0D". A range wider than eight keeps only the low eight bits through hex2.
    for (int i = first; i <= last && i < array.size(); ++i)
        if (array.at(i) == QLatin1String("1"))
            mask |= 1 << (i - first);
    return hex2(mask);
}

QString ArrayBitsToHex(const QString &array, int first, int last)
{
    int mask = 0;
    for (int i = first; i <= last && i < array.size(); ++i)
        if (array.at(i) == QLatin1Char('1'))
            mask |= 1 << (i - first);
    return hex2(mask);
}

void WriteDateTimeFields(QStringList &image, const DateTimeBytes &at, const QDate &date, const QTime &time)
{
    // A negative byte index leaves that field unwritten.
    const auto put = [&image](int byte, const QString &v) {
        if (byte >= 0)
            image[byte] = v;
    };
    put(at.second, dec2(time.second()));
    put(at.minute, dec2(time.minute()));
    put(at.hour, dec2(time.hour()));
    put(at.day, dec2(date.day()));
    put(at.month, dec2(date.month()));
    // Qt numbers Monday to Sunday as 1 to 7, so the remainder puts Sunday at 0.
    put(at.weekday, hex2(date.dayOfWeek() % 7));  // Sunday counts as 0
    put(at.year, dec2(date.year()));
}

void WriteValidity(QStringList &image, const QDateTime &start, const QDateTime &end)
{
    // Start and end each fill six consecutive bytes. The field given -1 is skipped.
    WriteDateTimeFields(image, {16, 17, 18, 19, 20, -1, 21}, start.date(), start.time());
    WriteDateTimeFields(image, {22, 23, 24, 25, 26, -1, 27}, end.date(), end.time());
}

void WriteValidityDates(QStringList &image, const QDate &start, const QDate &end)
{
    // Only the date fields are named here. The start date goes to bytes 24 to 26, and the end date
    // to 27, 30 and 31.
    WriteDateTimeFields(image, {.day = 24, .month = 25, .year = 26}, start, {});
    WriteDateTimeFields(image, {.day = 27, .month = 30, .year = 31}, end, {});
}

QString Crc16Hex(const QString &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // The CRC starts at 0xFFFF and feeds each byte in from the top. After each shift it XORs with
    // 0x1021 whenever the top bit was set, and no final XOR is applied.
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= static_cast<quint16>(static_cast<quint8>(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

QString WriteStandardCrc(QStringList &image)
{
    // The checksum covers bytes 3, 5, 6 and 7, then bytes 32 to 39.
    QString input = image.at(3) + image.at(5) + image.at(6) + image.at(7);
    input += ImageHex(image, 32, 8);
    const QString crc = Crc16Hex(input);
    // The high byte goes to 43 and the low byte to 42. For example, "1A2B" puts "1A" in 43 and
    // "2B" in 42.
    image[43] = crc.left(2);
    image[42] = crc.mid(2, 2);
    return crc;
}

QString HexToBinText(const QString &hex)
{
    QString out;
    // Each hex digit becomes four binary digits, so "A3" gives "10100011". An empty string gives
    // an empty result.
    for (QChar c : hex) {
        bool ok = false;
        const int v = QString(c).toInt(&ok, 16);
        if (!ok)
            throw CommandError(QStringLiteral("'%1' is not a valid hexadecimal number").arg(hex));
        out += QStringLiteral("%1").arg(v, 4, 2, QLatin1Char('0'));
    }
    return out;
}

qint64 HexTextToInt(const QString &hex)
{
    bool ok = false;
    const qint64 v = hex.toLongLong(&ok, 16);
    // Signs are rejected explicitly because toLongLong would accept them. An empty string fails
    // the conversion and throws.
    if (!ok || hex.startsWith(QLatin1Char('-')) || hex.startsWith(QLatin1Char('+')))
        throw CommandError(QStringLiteral("'%1' is not a valid hexadecimal number").arg(hex));
    return v;
}

qint64 BinTextToInt(const QString &bin)
{
    qint64 v = 0;
    for (QChar c : bin) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            throw CommandError(QStringLiteral("'%1' is not a valid binary number").arg(bin));
        // For example, "101" gives 5. An empty string gives 0.
        v = v * 2 + (c == QLatin1Char('1') ? 1 : 0);
    }
    return v;
}

QString DecodeCardDateTime(const QString &digits, bool add100Days)
{
    // The digits run seconds, minutes, hours, day, month, year. For example, "304512150324" gives
    // 2024/03/15 12:45:30.
    QDate d = cardDate(digits, 3);
    const QTime t(pair(digits, 2), pair(digits, 1), pair(digits, 0));
    if (!t.isValid())
        throw CommandError(QStringLiteral("'%1' is not a valid time on the card").arg(digits.left(6)));
    if (add100Days)
        d = d.addDays(100);
    return QDateTime(d, t).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString DecodeCardDate(const QString &digits, bool add100Days, const QString &datePattern)
{
    QDate d = cardDate(digits, 0);
    if (add100Days)
        d = d.addDays(100);
    return DatePattern::format(d, datePattern);
}

void ListDoorRights(QStringList &memo, const QString &caption, const QString &bits, const TextLookup &text)
{
    bool ok = false;
    // The bits arrive as decimal text of 0s and 1s. Zero, or any negative value, lists nothing,
    // not even the caption.
    const qint64 v = bits.toLongLong(&ok);
    if (!ok)
        throw CommandError(QStringLiteral("'%1' is not a valid integer value").arg(bits));
    if (v <= 0)
        return;
    const QString b = bits.rightJustified(8, QLatin1Char('0'));
    memo << caption + QLatin1Char(':');
    // After padding to eight digits, the rightmost digit names CheckBox1 and the leftmost
    // CheckBox8. For example, "101" lists CheckBox1 and then CheckBox3.
    for (int i = 8; i >= 1; --i)
        if (b.at(i - 1) == QLatin1Char('1'))
            memo << QStringLiteral("    > ") + text(QStringLiteral("CheckBox"), QStringLiteral("CheckBox%1").arg(9 - i));
}

// Returns the first byte of the three-byte card number for a type code, or -1 for a code not
// listed. The 0C and 81 codes read bytes 4 to 6, where setStaffNo writes them.
int CardNumberFirstByte(const QString &typeCode)
{
    const QString c = typeCode.toUpper();
    if (c == QLatin1String("0A") || c == QLatin1String("84"))
        return 16;
    if (c == QLatin1String("0B"))
        return 12;
    if (c == QLatin1String("0C") || c == QLatin1String("81"))
        return 4;
    if (c == QLatin1String("0D") || c == QLatin1String("0E") || c == QLatin1String("80"))
        return 9;
    return -1;
}

QString CardNumberFromHex(const QString &cardHex)
{
    // The type code is byte 3, which is characters 6 and 7 of the hex. For example, "0B" reads the
    // six characters from 24.
    const int first = CardNumberFirstByte(cardHex.mid(6, 2));
    return first < 0 ? QString() : cardHex.mid(first * 2, 6);
}

QString CardNumberFromImage(const QStringList &image)
{
    return CardNumberFromHex(ImageHex(image, 0, CardImageLayout::kBytes));
}

QString CardTypeName(const QString &code, const QString &cardNo, const TextLookup &text,
                     const std::function<QString(const QString &cardNo)> &newestIssuedKind)
{
    static const QList<std::array<const char *, 3>> names = {
        {"0D", "Menu", "m2"},         {"0A", "Menu", "m4"},         {"0B", "bitbtn", "bitbtn4"},
        {"0F", "RadioButton", "RadioButton7"}, {"0E", "Menu", "m3"}, {"12", "label", "lb41"},
        {"13", "label", "lbzigbee"},  {"61", "Menu", "m1506"},      {"18", "bitbtn", "bitbtn25"},
    };
    const QString c = code.toUpper();
    // A 0C card whose number is "000000" gets a different name from other 0C cards.
    if (c == QLatin1String("0C")) {
        return cardNo == QLatin1String("000000") ? text(QStringLiteral("label"), QStringLiteral("lb40"))
                                                 : text(QStringLiteral("RadioButton"), QStringLiteral("RadioButton4"));
    }
    for (const auto &row : names)
        if (c == QLatin1String(row[0]))
            return text(QLatin1String(row[1]), QLatin1String(row[2]));
    // Codes not in the table fall back to the caller's lookup, or to an empty name when none is
    // given.
    return newestIssuedKind ? newestIssuedKind(cardNo) : QString();
}

QString CardTypeName(const QString &code, const QString &cardNo, const Settings &settings, const TDm &dm)
{
    return CardTypeName(code, cardNo, textsOf(settings), [&dm](const QString &no) {
        // The fallback takes the kind from the newest issue record for that card number.
        return dm.lookup(QStringLiteral("SELECT CardType,IssueCardTime FROM IssCardRec WHERE CardNO=? "
                                        "ORDER BY IssueCardTime DESC LIMIT 1"),
                         {no}, QStringLiteral("CardType"));
    });
}

KindNames KindNames::load(const TextLookup &text)
{
    // Most names come from keys P1 to P13 of the "Cardtype" section. The checkout name comes from
    // a RadioButton key.
    const auto p = [&text](int n) { return text(QStringLiteral("Cardtype"), QStringLiteral("P%1").arg(n)); };
    KindNames k;
    k.master = p(1);
    k.emergency = p(2);
    k.building = p(3);
    k.floor = p(4);
    k.group = p(5);
    k.room = p(6);
    k.guest = p(7);
    k.function = p(8);
    k.normallyOpen = p(12);
    k.hidden = p(13);
    k.checkout = text(QStringLiteral("RadioButton"), QStringLiteral("RadioButton21"));
    return k;
}
