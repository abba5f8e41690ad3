/*
 * Upgrades an older schema for the locks. needed() looks only at whether `room` has lockId. run()
 * adds lockId, then adds lockMac, creates BleLogin and inserts its F/F/F row, each only when
 * missing, all in one transaction. Because each piece is checked on its own, a database that
 * already holds some of them is completed without duplicate-column or duplicate-key statements.
 */
#include "app/lock_upgrade.h"

#include <QSqlRecord>

#include "db/dm.h"

namespace LockUpgrade {

namespace {

bool hasColumn(const TDm &dm, const QString &table, const QString &column)
{
    // QSqlRecord::indexOf ignores case, as the engines do for unquoted names.
    return dm.database().record(table).indexOf(column) >= 0;
}

// The comparison ignores case, since the engine may report table names in a different case from
// the one written here.
bool hasTable(const TDm &dm, const QString &name)
{
    for (const QString &t : dm.tableNames())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// failure() supplies the message with the Information icon and the caption; ok is then set as
// asked, so both answers share one shape.
Outcome notice(const QString &text, bool ok)
{
    Outcome o = Outcome::failure(text, HintIcon::Information).withCaption(QStringLiteral("提示"));
    o.ok = ok;
    return o;
}

}  // namespace

bool needed(const TDm &dm) { return !hasColumn(dm, QStringLiteral("room"), QStringLiteral("lockId")); }

Outcome run(TDm &dm)
{
    // Nothing to do is answered with ok false.
    if (!needed(dm))
        return notice(QStringLiteral("不需要"), false);
    TDm::Transaction tx(dm);
    dm.exec(QStringLiteral("ALTER TABLE room ADD COLUMN lockId VARCHAR(50)"));
    if (!hasColumn(dm, QStringLiteral("room"), QStringLiteral("lockMac")))
        dm.exec(QStringLiteral("ALTER TABLE room ADD COLUMN lockMac VARCHAR(50)"));
    if (!hasTable(dm, QStringLiteral("BleLogin")))
        dm.exec(QStringLiteral(
            "CREATE TABLE BleLogin (username VARCHAR(50) PRIMARY KEY, userpwd VARCHAR(50), auto VARCHAR(50))"));
    // An empty lookup result means there is no row with username F yet.
    if (dm.lookup(QStringLiteral("SELECT username FROM BleLogin WHERE username=?"), {QStringLiteral("F")},
                  QStringLiteral("username"))
            .isEmpty())
        dm.exec(QStringLiteral("INSERT INTO BleLogin(username,userpwd,auto) VALUES(?,?,?)"),
                {QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("F")});
    tx.commit();
    return notice(QStringLiteral("升级成功"), true);
}

}  // namespace LockUpgrade
