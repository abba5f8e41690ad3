#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/clock.h"
#include "core/issue_texts.h"
#include "core/outcome.h"
#include "db/dialect.h"

class Settings;

// The data module: the one database connection, the schema, and the lookups every window shares.
// Values always travel as bound parameters. A failing statement throws DbError, which ends the
// command (the window guard or the CLI reports it).
class TDm {
public:
    TDm(Settings &settings, const Clock &clock, RandomSource &random);
    ~TDm();
    TDm(const TDm &) = delete;
    TDm &operator=(const TDm &) = delete;

    // Start-up: settings and language, then the database. On a database failure the default path
    // is written back to DbasePth and the outcome carries Msg1; the caller ends the program.
    Outcome DataModuleCreate();
    // Opens the database at `path` (a file, or a postgresql:// URI). `createIfMissing` lets a missing
    // or empty SQLite file be given the schema; without it only a hotel database is accepted.
    Outcome connect(const QString &path, bool createIfMissing);
    void close();
    bool isOpen() const;

    QString defaultPath() const;
    // Why the last connection attempt failed, in the database's own words.
    const QString &lastError() const { return m_lastError; }
    const QString &path() const { return m_path; }
    Dialect dialect() const { return m_dialect; }
    QSqlDatabase database() const;
    int schemaVersion() const;
    QStringList tableNames() const;
    qint64 rowCount(const QString &table) const;

    // Runs a statement with bound values (a null QString binds as '', an invalid QVariant as NULL).
    QSqlQuery exec(const QString &sql, const QVariantList &params = {}) const;
    // The first row's column as text, or the empty text when no row matches.
    QString lookup(const QString &sql, const QVariantList &params, const QString &column) const;
    QStringList column(const QString &sql, const QVariantList &params, const QString &column) const;

    // Statements that belong together. Nested transactions join the outermost one.
    class Transaction {
    public:
        explicit Transaction(const TDm &dm);
        ~Transaction();
        void commit();

    private:
        const TDm &m_dm;
        bool m_done = false;
    };

    // --- conversions between stored decimal text and card hex ------------------------------------
    // Decimal text to two upper-case hex digits; throws CommandError for a text that is no number.
    static QString DecToHex2(const QString &dec);
    // Hex text (either case) to decimal text; throws CommandError for a text that is no hex number.
    static QString HexToDec(const QString &hex);

    // --- lookups ---------------------------------------------------------------------------------
    QStringList LoadComboBoxData(const QString &sql, const QVariantList &params, const QString &field) const;
    QStringList LoadFloorOfCombo(const QString &aBuildNm) const;
    QStringList buildingNames() const;
    QString GetRoomOfFloor(const QString &aBuilding, const QString &aRoomNo) const;
    QString GetRoomTypeFromRoomNo(const QString &aBuilding, const QString &aRoomNo) const;
    // "True" when the room's type is not the plain built-in word (stored "1"), "False" for "0".
    QString GetRoomTypeAFromRoomNo(const QString &aBuilding, const QString &aRoomNo) const;
    QString GetRoomAddrFromRoomNo(const QString &aBuilding, const QString &aRoomNo) const;
    QString GetRoomLockIDFromRoomNo(const QString &aBuilding, const QString &aRoomNo) const;
    bool roomExists(const QString &aBuilding, const QString &aRoomNo) const;
    QString GetBildA_FloorAddr_RoomAddr(const QString &aBuilding, const QString &aRoomNo) const;
    QString Get_BuildAddrFromBuildNm(const QString &aBuilding) const;
    QString Get_FloorAddrFromBuildAndFloor(const QString &aBuilding, const QString &aFllorNm) const;
    QString Get_GroupAddrFromGroupNm(const QString &aBuildNm, const QString &aGroupNm) const;
    QString Get_BuildNmFromBuildAddr(const QString &aBuildAddrHex) const;
    QString Get_BuildNmFromBuildAddr1(const QString &aBuildAddrDec) const;
    QString Get_FloorNmA(const QString &strBuildNm, const QString &strFllorAddrDec) const;
    QString Get_FloorNmFromBuildAndFloor(const QString &aBuildNm, const QString &aFllorAddrHex) const;
    QString Get_FloorNmFromBuildAndFloorA(const QString &aBuildNm, const QString &aFllorAddr) const;
    QString Get_RoomNoFromBuildAndRoomAddr(const QString &aBuildNm, const QString &aFloorNm, const QString &aRoomAddr) const;
    QString Get_GroupNmFromGroupAddr(const QString &aBuildNm, const QString &aGroupAddrHex) const;
    QString CheckGroupRoomNo(const QString &aBuildNm, const QString &aRoomNm) const;
    QString Get_UserNmIDFromCardNo(const QString &aCardNo) const;
    // Whether operator `operatorId` holds permission `aFStr` (F1..F14). Get_permission's outcome
    // carries Msg34 when not; Get_permissionFS is the silent test.
    Outcome Get_permission(const QString &operatorId, const QString &aFStr) const;
    bool Get_permissionFS(const QString &operatorId, const QString &aFStr) const;
    // The one permission row of an operator number: every earlier row of the number goes, so no
    // stale row keeps answering permission tests. `flags` holds F1..F14 in order.
    void replacePermissions(const QString &operatorId, const QString &name, const QList<bool> &flags);
    QString GetAuthCard_Code() const;
    // Gives a database still holding "ffffff" its own six-digit code.
    void SetAuthCard_Code();

    // --- register, issue log, room status ----------------------------------------------------------
    // Adds the register row of the card just written. The card number comes from bytes 4-6 of the
    // image for management kinds, from bytes 9-11 otherwise. Clears ReplaceFlag and the caller's
    // replacement box.
    void Pro_BlackList(const QStringList &image, IssueTexts &texts, const QString &aStaff_ID,
                       const QString &aStaff_name, const QString &aBlack_RoomName, const QString &aCardType,
                       const QString &aCheckIn, const QString &aCheckOut, bool *aCheckBox, const QString &aBuilding);
    void DeleteBlackList(const QString &aCardNo);
    // One room, or a list of rooms each followed by "|" (at most eight).
    void Change_RoomSta(const QString &aBldNm, const QString &aRoomNO, int aTypeValue);
    void AddIssueRecord(const QString &CardType, const QString &CardName, const QString &CardNO,
                        const QString &Operator, const QString &UserName, const QString &UserID,
                        const QString &CheckIn, const QString &CheckOut, const QDateTime &IssueCardTime);
    QString FindIssuedUserName(const QString &CardNo) const;
    // The five-minute sweep: expired guest rows leave the register; with the status display on,
    // rooms past their check-out turn vacant. Returns whether the room board needs redrawing.
    bool RefreshRoomSta(const QString &guestKindName, bool showStatus);
    // The same for guest rows under any of several kind names (one sweep, one transaction).
    bool RefreshRoomSta(const QStringList &guestKindNames, bool showStatus);
    // Whether `kindName` is one of the management kinds whose number sits in bytes 4-6.
    bool isManagementKind(const QString &kindName) const;

    // Text written in the date pattern (with or without a time) to the canonical stored form;
    // text that fits no pattern is kept as given.
    QString toStoredTime(const QString &text) const;

    Settings &settings() const { return m_settings; }
    const Clock &clock() const { return m_clock; }
    RandomSource &random() const { return m_random; }

private:
    Outcome failStart();

    Settings &m_settings;
    const Clock &m_clock;
    RandomSource &m_random;
    QString m_connectionName;
    QString m_path;
    QString m_lastError;
    Dialect m_dialect = Dialect::Sqlite;
    mutable int m_txDepth = 0;
    mutable bool m_txFailed = false;
};
