/*
 * Owns one named Qt SQL connection per TDm, on SQLite or PostgreSQL, and runs every statement
 * through exec, which throws DbError when a statement fails. DataModuleCreate starts the settings,
 * picks the stored or default path and calls connect. connect refuses foreign databases before
 * Schema::migrate runs. Transaction objects share a depth counter and a failure flag kept on the
 * TDm, so nested units join the outermost one and one failed statement undoes the whole unit.
 */
#include "db/dm.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

#include "core/date_pattern.h"
#include "core/errors.h"
#include "db/schema.h"
#include "settings/settings.h"

// A unique connection name per object keeps several TDm instances apart in QSqlDatabase's global
// registry.
TDm::TDm(Settings &settings, const Clock &clock, RandomSource &random)
    : m_settings(settings), m_clock(clock), m_random(random),
      m_connectionName(QStringLiteral("tessavane-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

TDm::~TDm() { close(); }

QSqlDatabase TDm::database() const { return QSqlDatabase::database(m_connectionName, false); }

bool TDm::isOpen() const { return QSqlDatabase::contains(m_connectionName) && database().isOpen(); }

void TDm::close()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            // The inner scope drops this handle before removeDatabase, since Qt warns when a
            // connection is removed while a handle is still alive.
            QSqlDatabase db = database();
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QString TDm::defaultPath() const
{
    return QDir(m_settings.programFolder()).filePath(QStringLiteral("db/dabase.db"));
}

Outcome TDm::connect(const QString &path, bool createIfMissing)
{
    // Closing first frees the fixed connection name so it can be registered again.
    close();
    m_path = path;
    // Only these two URI schemes select PostgreSQL; any other text is taken as a file path.
    const bool pg = path.startsWith(QLatin1String("postgresql://")) || path.startsWith(QLatin1String("postgres://"));
    if (pg) {
        const QUrl url(path);
        if (!url.isValid() || url.host().isEmpty())
            return Outcome::failure(QStringLiteral("bad database address"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        db.setHostName(url.host());
        // A URI without a port uses 5432. The URI path "/hotel" becomes the database name "hotel".
        db.setPort(url.port(5432));
        db.setUserName(url.userName());
        db.setPassword(url.password());
        db.setDatabaseName(url.path().mid(1));
        // Gives up after five seconds when the server does not answer.
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        m_dialect = Dialect::Postgres;
        if (!db.open())
            return Outcome::failure(db.lastError().text());
    } else {
        const QFileInfo fi(path);
        const bool exists = fi.exists();
        // A missing file is allowed only with createIfMissing. Its folder is made first so QSQLITE
        // can create the file on open.
        if (!exists && !createIfMissing)
            return Outcome::failure(QStringLiteral("no database file at %1").arg(path));
        if (exists && !fi.isFile())
            return Outcome::failure(QStringLiteral("%1 is not a file").arg(path));
        if (!exists)
            QDir().mkpath(fi.absolutePath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        m_dialect = Dialect::Sqlite;
        if (!db.open())
            return Outcome::failure(db.lastError().text());
        try {
            // Fails here, not later, when the file is no SQLite database at all.
            exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            // Waits up to 5000 ms for another connection's lock instead of failing at once.
            exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
        } catch (const DbError &e) {
            close();
            return Outcome::failure(e.message());
        }
    }
    // A database holding other tables is never touched. An empty one gets the schema only where a
    // new database is expected: an empty PostgreSQL database (that is how one is set up), or the
    // default file. An empty file at a configured path is someone else's and stays as it is.
    const bool empty = tableNames().isEmpty();
    // For example, the default file just created has no tables and createIfMissing is true, so it
    // goes on to migrate.
    if ((!empty && !Schema::looksLikeOurs(*this)) || (empty && !pg && !createIfMissing)) {
        close();
        return Outcome::failure(QStringLiteral("%1 is not a hotel database").arg(path));
    }
    // A failed migration also closes the connection, so a database that failed to migrate is not
    // left open.
    if (Outcome o = Schema::migrate(*this); !o.ok) {
        close();
        return o;
    }
    return Outcome::success();
}

Outcome TDm::failStart()
{
    close();
    // Writing the default path back makes the next start try the default file, which that start
    // may create.
    m_settings.setValue(QStringLiteral("DbasePth"), defaultPath());
    return Outcome::warning(QStringLiteral("Msg1"));
}

Outcome TDm::DataModuleCreate()
{
    if (Outcome o = m_settings.start(); !o.ok)
        return o;
    QString path = m_settings.value(QStringLiteral("DbasePth"));
    const bool tookDefault = path.isEmpty();
    if (tookDefault)
        path = defaultPath();
    // Only the default database may be created: a configured path that is missing is an error.
    // The default path written back after a failed start counts as the default, or a desk whose
    // default file went missing would fail at every start.
    const bool isDefault = tookDefault || QFileInfo(path).absoluteFilePath() == QFileInfo(defaultPath()).absoluteFilePath();
    Outcome c = connect(path, isDefault);
    if (!c.ok) {
        // lastError takes only the literal text, so an outcome that carries just a catalogue key
        // leaves it empty.
        m_lastError = c.literal;
        return failStart();
    }
    // An empty setting is filled only after a successful connect.
    if (tookDefault)
        m_settings.setValue(QStringLiteral("DbasePth"), path);
    return Outcome::success();
}

QStringList TDm::tableNames() const
{
    if (!isOpen())
        return {};
    // QSql::Tables lists user tables without views or system tables, so an empty list means a
    // fresh database.
    return database().tables(QSql::Tables);
}

int TDm::schemaVersion() const
{
    // A missing row or a NULL gives empty text, which toInt turns into version 0.
    const QString v = lookup(QStringLiteral("SELECT version FROM schema_version"), {}, QStringLiteral("version"));
    return v.toInt();
}

qint64 TDm::rowCount(const QString &table) const
{
    // Table names come from the schema, never from input.
    QSqlQuery q = exec(QStringLiteral("SELECT count(*) FROM ") + table);
    return q.next() ? q.value(0).toLongLong() : 0;
}

QSqlQuery TDm::exec(const QString &sql, const QVariantList &params) const
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database is not open."));
    QSqlQuery q(database());
    // Callers read each result once, front to back, with next().
    q.setForwardOnly(true);
    bool ok;
    if (params.isEmpty()) {
        // Statements without values run directly: PostgreSQL cannot prepare DDL.
        ok = q.exec(sql);
    } else {
        if (!q.prepare(sql))
            throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
        for (const QVariant &p : params) {
            // A null QString is bound as '' so text columns get empty text, while an invalid
            // QVariant still binds as NULL.
            if (p.typeId() == QMetaType::QString && p.toString().isNull())
                q.addBindValue(QString(QLatin1String("")));
            else
                q.addBindValue(p);
        }
        ok = q.exec();
    }
    if (!ok) {
        // Marks the whole unit failed even if the caller catches the DbError, so the outermost
        // commit rolls back.
        if (m_txDepth > 0)
            m_txFailed = true;
        throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
    }
    return q;
}

QString TDm::lookup(const QString &sql, const QVariantList &params, const QString &col) const
{
    QSqlQuery q = exec(sql, params);
    if (!q.next())
        return {};
    const QVariant v = q.value(col);
    // A NULL reads as empty text, the same as no row, so callers cannot tell the two apart.
    return v.isNull() ? QString() : v.toString();
}

QStringList TDm::column(const QString &sql, const QVariantList &params, const QString &col) const
{
    QStringList out;
    QSqlQuery q = exec(sql, params);
    while (q.next())
        out.append(q.value(col).toString());
    return out;
}

TDm::Transaction::Transaction(const TDm &dm) : m_dm(dm)
{
    // Only the outermost Transaction begins a database transaction and clears the failure flag;
    // nested ones only raise the depth.
    if (dm.m_txDepth++ == 0) {
        dm.m_txFailed = false;
        if (!dm.database().transaction())
            throw DbError(dm.database().lastError().text());
    }
}

TDm::Transaction::~Transaction()
{
    if (!m_done) {
        // Leaving without commit (an exception, an early return) undoes the whole unit.
        m_dm.m_txFailed = true;
        // Only the last one out rolls back. An inner one only marks the unit failed, so the outer
        // commit throws.
        if (--m_dm.m_txDepth == 0)
            m_dm.database().rollback();
    }
}

void TDm::Transaction::commit()
{
    m_done = true;
    // An inner commit only lowers the depth. For example, with an outer and an inner unit, the
    // inner commit takes depth 2 to 1 and returns, and the outer takes it to 0 and commits.
    if (--m_dm.m_txDepth > 0)
        return;
    if (m_dm.m_txFailed) {
        m_dm.database().rollback();
        throw DbError(QStringLiteral("The changes were undone because a statement failed."));
    }
    // A failed commit is rolled back before throwing, so the connection does not stay inside a
    // transaction.
    if (!m_dm.database().commit()) {
        const QString err = m_dm.database().lastError().text();
        m_dm.database().rollback();
        throw DbError(err);
    }
}

// --- conversions ---------------------------------------------------------------------------------

QString TDm::DecToHex2(const QString &dec)
{
    bool ok = false;
    // Keeps only the low byte: "300" gives 300 & 0xFF = 44, which is "2C", and "-1" gives "FF".
    const int v = dec.trimmed().toInt(&ok, 10);
    if (!ok)
        throw CommandError(QStringLiteral("'%1' is not a valid integer value").arg(dec));
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString TDm::HexToDec(const QString &hex)
{
    bool ok = false;
    // "2c" and "2C" both give "44". Text beyond the int range fails the conversion and throws.
    const int v = hex.trimmed().toInt(&ok, 16);
    if (!ok)
        throw CommandError(QStringLiteral("'%1' is not a valid hexadecimal value").arg(hex));
    return QString::number(v);
}

QString TDm::toStoredTime(const QString &text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return t;
    const QString p = m_settings.datePattern();
    // Patterns go from most to least precise, with the operator's own pattern first. With
    // dd.mm.yyyy, "05.01.2024 10:30" fails the seconds form, fits the minute form and is stored as
    // "2024-01-05 10:30:00".
    for (const QString &pattern : QStringList{p + QStringLiteral(" hh:nn:ss"), p + QStringLiteral(" hh:nn"), p,
                                   DatePattern::kCanonical, QStringLiteral("yyyy-mm-dd hh:nn")}) {
        const QDateTime dt = DatePattern::parse(t, pattern);
        if (dt.isValid())
            return DatePattern::canonical(dt);
    }
    // Text that fits no pattern is stored trimmed, as written.
    return t;
}
