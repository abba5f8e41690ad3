/*
 * Keeps the register of issued cards. Pro_BlackList adds a card to the blacklist table, with stay
 * times converted by toStoredTime, and AddIssueRecord logs each issue in IssCardRec.
 * DeleteBlackList and RefreshRoomSta remove entries, RefreshRoomSta only those whose check-out has
 * passed, and Change_RoomSta sets room_sta for one room or a bar-separated list. isManagementKind
 * decides which card kinds count as management kinds, from fixed names and from settings texts.
 */
#include "core/date_pattern.h"
#include "db/dm.h"
#include "settings/settings.h"

bool TDm::isManagementKind(const QString &kindName) const
{
    if (kindName == QLatin1String("Master") || kindName == QLatin1String("Emergency") ||
        kindName == QLatin1String("CR master card"))
        return true;
    // An empty text names no kind (a catalogue that lacks the key).
    for (const auto &[section, key] : {std::pair{"Cardtype", "P1"}, {"Cardtype", "P2"}, {"RadioButton", "RadioButton21"}}) {
        const QString t = m_settings.text(QString::fromLatin1(section), QString::fromLatin1(key));
        if (!t.isEmpty() && t == kindName)
            return true;
    }
    return false;
}

void TDm::Pro_BlackList(const QStringList &image, IssueTexts &texts, const QString &aStaff_ID,
                        const QString &aStaff_name, const QString &aBlack_RoomName, const QString &aCardType,
                        const QString &aCheckIn, const QString &aCheckOut, bool *aCheckBox, const QString &aBuilding)
{
    // Where the card number sits in the image depends on the kind: three entries from index 4 for
    // management kinds, or from index 9 otherwise. An image that is too short gives a shorter
    // number.
    const int first = isManagementKind(aCardType) ? 4 : 9;
    QString cardNo;
    for (int i = first; i < first + 3 && i < image.size(); ++i)
        cardNo += image.at(i);
    const QString issued = DatePattern::canonical(m_clock.now());
    texts.ReplaceFlag = QStringLiteral("00");
    // The literal text "NULL" in both times means no stay, so CheckIn and CheckOut are left out of
    // the row.
    if (aCheckIn == QLatin1String("NULL") && aCheckOut == QLatin1String("NULL")) {
        exec(QStringLiteral("INSERT INTO blacklist(Black_CardNo,Staff_ID,Staff_name,Black_IssueTm,Black_Type,"
                            "Black_RoomName,building_name) VALUES(?,?,?,?,?,?,?)"),
             {cardNo, aStaff_ID, aStaff_name, issued, aCardType, aBlack_RoomName, aBuilding});
    } else {
        exec(QStringLiteral("INSERT INTO blacklist(Black_CardNo,Staff_ID,Staff_name,Black_IssueTm,Black_Type,"
                            "Black_RoomName,CheckIn,CheckOut,building_name) VALUES(?,?,?,?,?,?,?,?,?)"),
             {cardNo, aStaff_ID, aStaff_name, issued, aCardType, aBlack_RoomName, toStoredTime(aCheckIn),
              toStoredTime(aCheckOut), aBuilding});
    }
    // aCheckBox may be null; when given, it is always cleared after the insert.
    if (aCheckBox)
        *aCheckBox = false;
}

void TDm::DeleteBlackList(const QString &aCardNo)
{
    exec(QStringLiteral("DELETE FROM blacklist WHERE Black_CardNo=?"), {aCardNo});
}

void TDm::Change_RoomSta(const QString &aBldNm, const QString &aRoomNO, int aTypeValue)
{
    const QString sql = QStringLiteral("UPDATE room SET room_sta=? WHERE (building_name=?) AND (room_name=?)");
    if (!aRoomNO.contains(QLatin1Char('|'))) {
        exec(sql, {aTypeValue, aBldNm, aRoomNO});
        return;
    }
    // A list holds names each followed by "|"; a last name without one is not a complete entry.
    QString rest = aRoomNO;
    // At most eight names are updated. For example, "101|102|" sets both rooms, while "101|102"
    // sets only 101.
    for (int i = 0; i < 8; ++i) {
        const int bar = rest.indexOf(QLatin1Char('|'));
        if (bar < 0)
            break;
        exec(sql, {aTypeValue, aBldNm, rest.left(bar)});
        rest = rest.mid(bar + 1);
        if (rest.isEmpty())
            break;
    }
}

void TDm::AddIssueRecord(const QString &CardType, const QString &CardName, const QString &CardNO,
                         const QString &Operator, const QString &UserName, const QString &UserID,
                         const QString &CheckIn, const QString &CheckOut, const QDateTime &IssueCardTime)
{
    // Both the issue time and the stay times are stored as sortable canonical text.
    exec(QStringLiteral("INSERT INTO IssCardRec (CardType,CardName,CardNO,IssueCardTime,Operator,UserName,UserID,"
                        "CheckIn,CheckOut) VALUES (?,?,?,?,?,?,?,?,?)"),
         {CardType, CardName, CardNO, DatePattern::canonical(IssueCardTime), Operator, UserName, UserID,
          toStoredTime(CheckIn), toStoredTime(CheckOut)});
}

QString TDm::FindIssuedUserName(const QString &CardNo) const
{
    return lookup(QStringLiteral("SELECT CardNo,UserName FROM IssCardRec WHERE CardNo=? ORDER BY CardNo"), {CardNo},
                  QStringLiteral("UserName"));
}

bool TDm::RefreshRoomSta(const QString &guestKindName, bool showStatus)
{
    return RefreshRoomSta(QStringList{guestKindName}, showStatus);
}

// For each kind, removes register entries whose check-out text sorts before now or is missing. If
// asked, it then sets room_sta to 1 for rooms whose non-empty check-out has passed. Both steps run
// in one transaction, and the return value is showStatus unchanged.
bool TDm::RefreshRoomSta(const QStringList &guestKindNames, bool showStatus)
{
    const QString now = DatePattern::canonical(m_clock.now());
    Transaction tx(*this);
    for (const QString &kind : guestKindNames)
        exec(QStringLiteral(
                 "DELETE FROM blacklist WHERE Black_Type=? AND (CheckOut<? OR CheckOut IS NULL OR CheckOut='')"),
             {kind, now});
    if (showStatus)
        exec(QStringLiteral("UPDATE room SET room_sta=1 WHERE CheckOut<? AND CheckOut<>''"), {now});
    tx.commit();
    return showStatus;
}
