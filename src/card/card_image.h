#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

#include "core/clock.h"
#include "core/issue_texts.h"

class Settings;
class TDm;

// The card image: 48 bytes (three blocks of 16), held while it is built as 48 two-character
// texts, one per byte. Codes, addresses and masks are two upper-case hex digits; dates, times and
// card-number digits two decimal digits, so they read as BCD on the card.
namespace CardImageLayout {
inline constexpr int kBytes = 48;
// Bytes 44-47 of every card of this system.
inline const QString kMarker = QStringLiteral("01010205");
}  // namespace CardImageLayout

// A catalogue lookup: section and key to the text of the current language.
using TextLookup = std::function<QString(const QString &section, const QString &key)>;
TextLookup textsOf(const Settings &settings);

// Bytes 0-43 "00", bytes 44-47 the system marker.
QStringList PreparedImage();
// Bytes first..first+count-1 joined into one hex text.
QString ImageHex(const QStringList &image, int first, int count);
// Whether every byte is two hex digits, so the joined text keeps each byte in its place.
bool ImageWellFormed(const QStringList &image);

// Bytes 0-2 := the six characters of the hotel's authorisation code, in pairs.
void FillAuthCode(QStringList &image, const QString &authCode);
// Bytes first..last := random decimal pairs; returns them joined. A pair never reads 09: a draw
// below 10 becomes that digit followed by one of 0-8.
QString RandomDigits(QStringList &image, int first, int last, RandomSource &random);
// Bytes 4-6 := a fresh card number (also NewCardNo), byte 3 := the type code, byte 7 := subCode.
void SetStaffNo0C(QStringList &image, const QString &subCode, IssueTexts &texts, RandomSource &random);
void SetStaffNo83(QStringList &image, const QString &subCode, IssueTexts &texts, RandomSource &random);
void SetStaffNo81(QStringList &image, const QString &subCode, IssueTexts &texts, RandomSource &random);
// Byte 4 := flag; bytes 12-14 := the six digits of the lost card's number.
void SetReplaceFields(QStringList &image, const QString &flag, const QString &cardNo);
// Byte 15 (or 29) := the mask of the boxes, the first box as bit 0. Returns the byte.
QString BoxBitsTo15(QStringList &image, const QList<bool> &boxes);
QString BoxBitsTo29(QStringList &image, const QList<bool> &boxes);
QString BoxBitsToHex(const QList<bool> &boxes);
// One byte from entries first..last of an array of "0"/"1" entries, entry `first` as bit 0.
QString ArrayBitsToHex(const QStringList &array, int first, int last);
QString ArrayBitsToHex(const QString &array, int first, int last);

// Which bytes take each unit of a date and time; -1 leaves a unit out.
struct DateTimeBytes {
    int second = -1;
    int minute = -1;
    int hour = -1;
    int day = -1;
    int month = -1;
    int weekday = -1;
    int year = -1;
};
// Second, minute, hour, day, month and two-digit year as decimal pairs; the weekday as two hex
// digits counting from Sunday = 0.
void WriteDateTimeFields(QStringList &image, const DateTimeBytes &at, const QDate &date, const QTime &time);
// Bytes 16-21 := start and 22-27 := end, each as second, minute, hour, day, month, year.
void WriteValidity(QStringList &image, const QDateTime &start, const QDateTime &end);
// Bytes 24-26 := start day, month, year; bytes 27, 30, 31 := end day, month, year.
void WriteValidityDates(QStringList &image, const QDate &start, const QDate &end);

// CRC-16/CCITT-FALSE over the bytes the hex text stands for, as 4 upper-case hex digits.
QString Crc16Hex(const QString &hex);
// The check value most card types carry: CRC over bytes 3, 5, 6, 7 and 32-39; byte 43 := its
// high byte, byte 42 := its low byte. Returns the 4 digits.
QString WriteStandardCrc(QStringList &image);

// Conversions for the decoder. A text that is no number throws CommandError.
QString HexToBinText(const QString &hex);
qint64 HexTextToInt(const QString &hex);
qint64 BinTextToInt(const QString &bin);

// 12 digits (second, minute, hour, day, month, year pairs) as "yyyy/mm/dd hh:nn:ss"; with
// `add100Days` the 100 days that issuers take off validity starts are added back. A pair that is
// no date or time throws CommandError.
QString DecodeCardDateTime(const QString &digits, bool add100Days);
// 6 digits (day, month, year) as a date in `datePattern` (the settings' DateFormat).
QString DecodeCardDate(const QString &digits, bool add100Days, const QString &datePattern);

// Public doors of byte 15: when any of the 8 bits is set, "caption:" and then one line
// "    > door" per set bit, from character 8 (the first door) down to character 1.
void ListDoorRights(QStringList &memo, const QString &caption, const QString &bits, const TextLookup &text);

// Where each type keeps its six-digit card number: the first of its three bytes, or -1.
int CardNumberFirstByte(const QString &typeCode);
// The card number of a 96-digit card text (empty for types without one).
QString CardNumberFromHex(const QString &cardHex);
QString CardNumberFromImage(const QStringList &image);

// The name shown for a type code in records. Codes without a name of their own take the kind
// name of the newest issue-log row for the card number (`newestIssuedKind`), or nothing.
QString CardTypeName(const QString &code, const QString &cardNo, const TextLookup &text,
                     const std::function<QString(const QString &cardNo)> &newestIssuedKind);
QString CardTypeName(const QString &code, const QString &cardNo, const Settings &settings, const TDm &dm);

// The names of the card kinds, stored with every card in the register and the issue log.
struct KindNames {
    QString master;        // Cardtype/P1
    QString emergency;     // Cardtype/P2
    QString building;      // Cardtype/P3
    QString floor;         // Cardtype/P4
    QString group;         // Cardtype/P5
    QString room;          // Cardtype/P6
    QString guest;         // Cardtype/P7
    QString function;      // Cardtype/P8
    QString normallyOpen;  // Cardtype/P12
    QString hidden;        // Cardtype/P13
    QString checkout;      // RadioButton/RadioButton21
    static KindNames load(const TextLookup &text);
};
