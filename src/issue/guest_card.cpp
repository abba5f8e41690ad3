/*
 * Builds a guest card image from a GuestCardRequest, writes it to the card, and then records the
 * issue in the database. issue first checks the room text and check-out time. It then resolves
 * every room's address bytes through lookUp before the card is touched. Next it writes the
 * session's elevator floors to the spare area if allowed, identifies and erases the card, fills
 * the image field by field and writes it locked. Only after that write returns "0" does one TDm
 * transaction update the blacklist, rooms and issue record; a failed transaction puts the pending
 * replacement flag back.
 */
#include "issue/guest_card.h"

#include "app/session.h"
#include "card/card_image.h"
#include "core/date_pattern.h"
#include "core/errors.h"
#include "issue/guest_form.h"

namespace GuestCard {

namespace {

// The card routine's result text for a successful write; any other text counts as a failure.
const QString kOk = QStringLiteral("0");

// Two upper-case hex digits of the low byte only: 300 gives 0x2C, "2C"; -1 gives "FF".
QString hexByte(int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

// The address bytes of the card, looked up before anything is written: a room the database does
// not know must not cost the guest's card its contents.
struct Addresses {
    QString building;  // byte 5
    QString floor;     // byte 6
    QStringList rooms; // bytes 32.. (at most eight)
};

// Every entry must exist before any address is read, and the first unknown room is the one named
// in the warning. Building and floor bytes come from the first room only, as the first two
// "|"-separated parts of the answer; a missing part becomes an empty string through value().
Result<Addresses> lookUp(const Session &s, const QString &building, const QString &roomText)
{
    // Entries past the eighth are dropped, matching the eight room bytes 32-39.
    const QStringList entries = GuestForm::roomEntries(roomText).mid(0, 8);
    for (const QString &room : entries)
        if (!s.dm.roomExists(building, room))
            return Outcome::warning(QStringLiteral("RoomUnknown"), QStringLiteral("Extra")).withArgs({room, building});
    Addresses a;
    try {
        const QStringList parts = s.dm.GetBildA_FloorAddr_RoomAddr(building, GuestForm::firstRoom(roomText))
                                      .split(QLatin1Char('|'));
        a.building = parts.value(0);
        a.floor = parts.value(1);
        // Room bytes keep the order of the room text, so image byte 32 holds the first room.
        for (const QString &room : entries)
            a.rooms.append(s.dm.GetRoomAddrFromRoomNo(building, room));
    } catch (const CommandError &) {
        // The room exists but its building or floor row does not.
        return Outcome::warning(QStringLiteral("RoomUnknown"), QStringLiteral("Extra"))
            .withArgs({GuestForm::firstRoom(roomText), building});
    }
    return a;
}

// Byte 28: the low byte of the sum of bytes 3, 5, 6, 7 and 32-39.
QString byteSum(const QStringList &image)
{
    // The sum is only masked in hexByte, so it may pass 255 freely: twelve bytes of at most FF add
    // up to at most 3060.
    int sum = 0;
    for (int i : {3, 5, 6, 7, 32, 33, 34, 35, 36, 37, 38, 39})
        sum += image.at(i).toInt(nullptr, 16);
    return hexByte(sum);
}

}  // namespace

// Braced initialisation fills GuestOptions in declaration order, so the permissions here must stay
// in step with that field order.
GuestOptions optionsFor(const Session &s)
{
    return {s.hasPermission(QStringLiteral("F8")), s.hasPermission(QStringLiteral("F14")),
            s.hasPermission(QStringLiteral("F13"))};
}

bool subRoomGroupVisible(const Session &s, const QString &building, const QString &roomText)
{
    // An empty text or any room list (a "|" anywhere) never shows the sub-room choice; only the
    // exact type text "True" shows it.
    if (roomText.isEmpty() || roomText.contains(QLatin1Char('|')))
        return false;
    return s.dm.GetRoomTypeAFromRoomNo(building, roomText) == QLatin1String("True");
}

QStringList elevatorImage(const QList<int> &floors)
{
    // Every byte starts as "00", so unused floors and the rest of the image are zero. Floors are
    // written as two decimal digits, not hex: floor 12 gives "12", floor 5 gives "05". Floors past
    // the eighth are dropped.
    QStringList image(CardImageLayout::kBytes, QStringLiteral("00"));
    for (int i = 0; i < floors.size() && i < 8; ++i)
        image[i] = QStringLiteral("%1").arg(floors.at(i), 2, 10, QLatin1Char('0'));
    return image;
}

GuestCardOutcome issue(Session &s, const GuestCardRequest &req)
{
    GuestCardOutcome out;
    out.replacementBox = req.replacementBox;
    CardStation &st = s.station();
    IssueTexts &texts = s.issue;
    const bool normallyOpen = req.command == GuestCommand::NormallyOpen;
    const KindNames kinds = KindNames::load(textsOf(s.settings));
    const QString kind = normallyOpen ? kinds.normallyOpen : kinds.guest;

    const QString building = req.building.trimmed();
    const QString roomText = req.roomText.trimmed();
    const QString name = req.guestName.trimmed();
    const QString id = req.guestId.trimmed();
    // Checked before any lookup or card access; result stays empty, so the form shows the hint and
    // keeps its fields.
    if (roomText.isEmpty()) {
        out.outcome = Outcome::warning(QStringLiteral("Msg19"));
        return out;
    }
    if (!req.checkoutDate.isValid() || !req.checkoutTime.isValid()) {
        out.outcome = Outcome::failure(QStringLiteral("The check-out date or time is not valid."), HintIcon::Warning);
        return out;
    }
    // Resolved before the card is touched, so an unknown room leaves the card as it was.
    const Result<Addresses> addr = lookUp(s, building, roomText);
    if (!addr) {
        out.outcome = addr.failure();
        return out;
    }

    // Elevator floors go to the spare area first; that write is not reported.
    if (req.writeElevator) {
        // Floors come from the dialog's text list, and toInt turns a non-number into 0. The list
        // is cleared after the write, so the floors serve a single issue.
        QList<int> floors;
        for (const QString &f : s.ElevFloorList)
            floors.append(f.toInt());
        st.image = elevatorImage(floors);
        st.WriteImage14();
        s.ElevFloorList.clear();
    }

    // Any identification failure returns with result still empty, which the form treats as nothing
    // written.
    if (Outcome o = st.IdentifyCard(s.dm.GetAuthCard_Code()); !o.ok) {
        out.outcome = o;
        return out;
    }
    // Erase: the freshly prepared image over both copies.
    out.result = st.WriteCardLocked(false);
    // A failed erase stops before any field is filled; the icon is forced to Warning whatever
    // ShowCardResult chose.
    if (out.result != kOk) {
        out.outcome = st.ShowCardResult(out.result, QStringLiteral("Msg5"), QStringLiteral("Msg6"));
        out.outcome.icon = HintIcon::Warning;
        return out;
    }

    QStringList &img = st.image;
    // The card number is kept in texts, so Pro_BlackList and the issue record see the same number
    // as the outcome.
    texts.NewCardNo = RandomDigits(img, 9, 11, s.random);
    texts.IssueKindName = kind;
    FillAuthCode(img, s.dm.GetAuthCard_Code());
    // Byte 3 tells a normally-open card from a guest card and is also part of the byte-28 sum.
    img[3] = normallyOpen ? QStringLiteral("80") : QStringLiteral("0D");
    img[40] = req.deadlock ? QStringLiteral("01") : QStringLiteral("00");
    // While a replacement is pending, meaning the flag is not "00", the replaced card's fields go
    // into the image.
    if (texts.ReplaceFlag != QLatin1String("00"))
        SetReplaceFields(img, texts.ReplaceFlag, texts.ReplaceCardNo);
    img[5] = addr->building;
    img[6] = addr->floor;
    // Starts at 1 and adds 2<<i for each ticked sub-room: A adds 2, B 4, C 8, D 16. With A and C
    // ticked that is 1+2+8 = 11, written "0B". Without the suite group, byte 8 is left untouched.
    if (req.subRoomGroupVisible) {
        int v = 1;
        for (int i = 0; i < 4 && i < req.subRooms.size(); ++i)
            if (req.subRooms.at(i))
                v += 2 << i;
        img[8] = hexByte(v);
    }
    BoxBitsTo15(img, req.doors);
    const QDateTime now = s.clock.now();
    // Validity runs from 100 days before now to the chosen check-out. now is read once and reused
    // for the check-in text and the issue record.
    WriteValidity(img, now.addDays(-100), QDateTime(req.checkoutDate, req.checkoutTime));
    for (int i = 0; i < addr->rooms.size(); ++i)
        img[32 + i] = addr->rooms.at(i);
    BoxBitsTo29(img, req.options);
    // For a duplicate, the flag is cleared only after the replace fields went into the image, so
    // the database part skips the blacklist delete.
    if (req.command == GuestCommand::NewCard)
        img[4] = QStringLiteral("01");
    if (req.command == GuestCommand::Duplicate)
        texts.ReplaceFlag = QStringLiteral("00");
    // Order matters: byte 28 needs bytes 3, 5-7 and 32-39 final, WriteStandardCrc runs after bytes
    // 28 and 41 are set, and byte 31 is written only after the CRC.
    img[28] = byteSum(img);
    img[41] = QStringLiteral("53");
    WriteStandardCrc(img);
    img[31] = req.normallyOpenOption ? QStringLiteral("01") : QStringLiteral("00");
    out.cardNo = texts.NewCardNo;

    // The real write; its result decides the icon and whether anything is recorded.
    out.result = st.WriteCardLocked(true);
    out.outcome = st.ShowCardResult(out.result, QStringLiteral("Msg5"), QStringLiteral("Msg6"));
    out.outcome.icon = out.result == kOk ? HintIcon::Information : HintIcon::Warning;
    if (out.result != kOk)
        return out;

    // The card is written: every database change of the issue, or none.
    const QString pattern = s.settings.datePattern();
    // Both texts use the session's date pattern plus a time; the room rows get them through
    // toStoredTime.
    texts.CheckInText = DatePattern::format(now, pattern + QStringLiteral(" hh:nn:ss"));
    texts.CheckOutText = DatePattern::format(QDateTime(req.checkoutDate, req.checkoutTime),
                                             pattern + QStringLiteral(" hh:nn:ss"));
    // Undone updates leave the replacement pending, so that issuing again still retires the lost card.
    const QString replaceFlag = texts.ReplaceFlag;
    // An exception from any step skips commit. The catch then restores the flag and the box and
    // reports NotRecorded with the error text, while the card stays written.
    try {
        TDm::Transaction tx(s.dm);
        if (texts.ReplaceFlag != QLatin1String("00"))
            s.dm.exec(QStringLiteral("DELETE FROM blacklist WHERE Black_CardNo=? AND Black_Type=?"),
                      {texts.ReplaceCardNo, kind});
        if (!normallyOpen) {
            // Only a guest card touches room rows: status 2 for the room text, then the guest and
            // stay times for each entry.
            s.dm.Change_RoomSta(building, roomText, 2);
            // Every room of the stay gets the guest, not only a single room.
            for (const QString &room : GuestForm::roomEntries(roomText).mid(0, 8))
                s.dm.exec(QStringLiteral("UPDATE room SET UserName=?,UserId=?,CheckIn=?,CheckOut=? "
                                         "WHERE (Building_name=?) AND (Room_name=?)"),
                          {name, id, s.dm.toStoredTime(texts.CheckInText), s.dm.toStoredTime(texts.CheckOutText),
                           building, room});
        }
        bool box = out.replacementBox;
        // Pro_BlackList may change the replacement box through the pointer; the catch falls back
        // to the request's value.
        s.dm.Pro_BlackList(img, texts, id, name, roomText, kind, texts.CheckInText, texts.CheckOutText, &box, building);
        out.replacementBox = box;
        // Cleared inside the transaction; the catch puts the saved value back.
        texts.ReplaceFlag = QStringLiteral("00");
        s.dm.AddIssueRecord(texts.IssueKindName, roomText, texts.NewCardNo, s.OperatorName, name, id,
                            texts.CheckInText, texts.CheckOutText, now);
        tx.commit();
        out.recorded = true;
    } catch (const CommandError &e) {
        texts.ReplaceFlag = replaceFlag;
        out.replacementBox = req.replacementBox;
        out.outcome = Outcome::warning(QStringLiteral("NotRecorded"), QStringLiteral("Extra")).withArgs({e.message()});
        out.outcome.icon = HintIcon::Error;
    }
    return out;
}

}  // namespace GuestCard
