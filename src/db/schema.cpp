/*
 * Creates and upgrades the database schema through a table of numbered migrations, each giving its
 * statements for the SQL dialect and an optional seed function. migrate first makes sure a
 * schema_version table exists. It then runs each migration numbered above the stored version in
 * its own transaction, writing the new number as the last step. A database without the version
 * table is accepted only when it is empty or already has the core hotel tables.
 */
#include "db/schema.h"

#include <QSqlRecord>

#include "core/errors.h"
#include "db/dm.h"

namespace {

// Date/time columns (room.CheckOut, blacklist.CheckOut, IssCardRec.IssueCardTime,
// AllOpenings.OpeningsTm) hold "yyyy-MM-dd HH:mm:ss" text: it sorts and compares as time on both
// engines, and the date pattern of the desk is applied only when text is shown or typed.
QStringList migration1(Dialect)
{
    QStringList s;
    // Statements run in list order, so tables come before their indexes and seed rows. syspar
    // starts with auth_code "ffffff", which SetAuthCard_Code replaces once.
    s << QStringLiteral("CREATE TABLE building (building_name TEXT NOT NULL UNIQUE, building_addr TEXT)")
      << QStringLiteral("CREATE TABLE build (building_addr TEXT)")
      << QStringLiteral("CREATE TABLE floor (building_name TEXT NOT NULL, floor_name TEXT NOT NULL, floor_addr TEXT)")
      << QStringLiteral(
             "CREATE TABLE room (id TEXT, Building_name TEXT NOT NULL, Floor_name TEXT, Room_name TEXT NOT NULL,"
             " Subroom TEXT DEFAULT '', Room_addr TEXT, Roomtype TEXT, RoomtypeA TEXT, room_sta INTEGER DEFAULT 1,"
             " assign_group TEXT DEFAULT 'False', UserName TEXT, UserId TEXT, CheckIn TEXT, CheckOut TEXT,"
             " lockId VARCHAR(50), lockMac VARCHAR(50))")
      << QStringLiteral("CREATE TABLE groups (building_name TEXT, group_name TEXT, group_addr TEXT, group_room TEXT)")
      << QStringLiteral("CREATE TABLE \"Group\" (group_addr TEXT)")
      << QStringLiteral(
             "CREATE TABLE staff (staff_ID TEXT NOT NULL UNIQUE, staff_name TEXT, staff_code TEXT, staff_passwrd TEXT)");
    // The fourteen flag columns F1..F14 default to 0, matching the columns replacePermissions
    // writes and Get_permissionFS reads.
    QString perm = QStringLiteral("CREATE TABLE permission (staff_ID TEXT, staff_Name TEXT");
    for (int i = 1; i <= 14; ++i)
        perm += QStringLiteral(", F%1 INTEGER DEFAULT 0").arg(i);
    perm += QLatin1Char(')');
    s << perm
      << QStringLiteral(
             "CREATE TABLE blacklist (Black_CardNo TEXT, Staff_ID TEXT, Staff_name TEXT, Black_IssueTm TEXT,"
             " Black_Type TEXT, Black_RoomName TEXT, CheckIn TEXT, CheckOut TEXT, building_name TEXT)")
      << QStringLiteral(
             "CREATE TABLE IssCardRec (CardType TEXT, CardName TEXT, CardNO TEXT, IssueCardTime TEXT, Operator TEXT,"
             " UserName TEXT, UserID TEXT, CheckIn TEXT, CheckOut TEXT)")
      << QStringLiteral(
             "CREATE TABLE openings (CardID TEXT, BuildingName TEXT, RoomNo TEXT, CardType TEXT, CardNo TEXT,"
             " UserName TEXT, OpeningsTm TEXT)")
      << QStringLiteral(
             "CREATE TABLE AllOpenings (BuildingName TEXT, RoomNo TEXT, CardType TEXT, CardNo TEXT, UserName TEXT,"
             " OpeningsTm TEXT)")
      << QStringLiteral("CREATE TABLE syspar (auth_code TEXT)")
      << QStringLiteral("CREATE TABLE LossTab (MasterLoss INTEGER DEFAULT 0, Enclose INTEGER DEFAULT 0,"
                        " EmergLoss INTEGER DEFAULT 0)")
      << QStringLiteral("CREATE TABLE T_RoomType (RoomType TEXT)")
      << QStringLiteral("CREATE TABLE BleLogin (username VARCHAR(50) PRIMARY KEY, userpwd VARCHAR(50), auto VARCHAR(50))")
      << QStringLiteral("CREATE INDEX idx_room_building_name ON room (Building_name, Room_name)")
      << QStringLiteral("CREATE INDEX idx_room_floor ON room (Building_name, Floor_name, Room_addr)")
      << QStringLiteral("CREATE UNIQUE INDEX idx_room_id ON room (id)")
      << QStringLiteral("CREATE INDEX idx_floor_building ON floor (building_name, floor_name)")
      << QStringLiteral("CREATE INDEX idx_groups_building ON groups (building_name, group_name)")
      << QStringLiteral("CREATE INDEX idx_blacklist_cardno ON blacklist (Black_CardNo)")
      << QStringLiteral("CREATE INDEX idx_blacklist_type ON blacklist (Black_Type, CheckOut)")
      << QStringLiteral("CREATE INDEX idx_isscardrec_time ON IssCardRec (IssueCardTime)")
      << QStringLiteral("CREATE INDEX idx_isscardrec_cardno ON IssCardRec (CardNO)")
      << QStringLiteral("CREATE INDEX idx_allopenings_time ON AllOpenings (OpeningsTm)")
      << QStringLiteral("INSERT INTO syspar (auth_code) VALUES ('ffffff')")
      << QStringLiteral("INSERT INTO LossTab (MasterLoss, Enclose, EmergLoss) VALUES (0, 0, 0)")
      << QStringLiteral("INSERT INTO BleLogin (username, userpwd, auto) VALUES ('F', 'F', 'F')");
    return s;
}

// statements takes the dialect. seed may be null, and when set it runs after the statements in the
// same transaction.
struct Migration {
    int version;
    QStringList (*statements)(Dialect);
    void (*seed)(TDm &);
};

// Fills the address tables with numbers stored as text: 1 to 16 in build and 1 to 250 in "Group".
void seed1(TDm &dm)
{
    for (int i = 1; i <= 16; ++i)
        dm.exec(QStringLiteral("INSERT INTO build (building_addr) VALUES (?)"), {QString::number(i)});
    for (int i = 1; i <= 250; ++i)
        dm.exec(QStringLiteral("INSERT INTO \"Group\" (group_addr) VALUES (?)"), {QString::number(i)});
}

// Versions must rise along the array, because latestVersion reads the last entry and migrate runs
// entries in array order.
const Migration kMigrations[] = {
    {1, migration1, seed1},
};

// Table names are compared ignoring case, so "Room" matches "room".
bool hasTable(const TDm &dm, const QString &name)
{
    for (const QString &t : dm.tableNames())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

namespace Schema {

int latestVersion() { return kMigrations[std::size(kMigrations) - 1].version; }

bool looksLikeOurs(const TDm &dm)
{
    // All six core tables must be present; one missing makes the database not ours.
    for (const char *t : {"room", "building", "floor", "staff", "syspar", "blacklist"})
        if (!hasTable(dm, QString::fromLatin1(t)))
            return false;
    return true;
}

Outcome migrate(TDm &dm)
{
    try {
        // Read before the version table is created, so it tells whether the file was empty.
        const bool empty = dm.tableNames().isEmpty();
        if (!hasTable(dm, QStringLiteral("schema_version"))) {
            if (!empty && !looksLikeOurs(dm))
                return Outcome::failure(QStringLiteral("not a hotel database"));
            TDm::Transaction tx(dm);
            dm.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"));
            // An older file already holds the first schema (perhaps without the lock columns,
            // which the login window's upgrade adds); it is taken as version 1.
            dm.exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"), {empty ? 0 : 1});
            tx.commit();
        }
        // An empty file starts at version 0, so migration 1 runs; a recognised older file starts
        // at 1 and skips it.
        for (const Migration &m : kMigrations) {
            // schemaVersion is read again on each pass, so it sees the version written by the
            // previous migration.
            if (m.version <= dm.schemaVersion())
                continue;
            TDm::Transaction tx(dm);
            for (const QString &sql : m.statements(dm.dialect()))
                dm.exec(sql);
            if (m.seed)
                m.seed(dm);
            dm.exec(QStringLiteral("UPDATE schema_version SET version = ?"), {m.version});
            tx.commit();
        }
    } catch (const CommandError &e) {
        return Outcome::failure(e.message());
    }
    return Outcome::success();
}

}  // namespace Schema
