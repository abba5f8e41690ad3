/*
 * Builds a throwaway program folder for each test. It copies the shipped config.xml and language
 * catalogues, makes the db and cards folders and, when asked and a server is configured, creates a
 * uniquely named PostgreSQL database and points the DbasePth setting at it. The destructor drops
 * that database again. `setSetting` edits config.xml in the folder, so it must run before
 * `startSession`, which builds a Session over the folder with the fixture's fixed clock and seeded
 * random source and aborts on a failed start-up.
 */
#include "support/temp_home.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>
#include <QUuid>

#include "settings/my_xml.h"

namespace {

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir src(from);
    // Recurses into subfolders. QFile::copy does not overwrite an existing target, so a file
    // already present is kept.
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            copyTree(fi.filePath(), QDir(to).filePath(fi.fileName()));
        else
            QFile::copy(fi.filePath(), QDir(to).filePath(fi.fileName()));
    }
}

}  // namespace

bool TempHome::postgresAvailable() { return !qEnvironmentVariableIsEmpty("TESSAVANE_TEST_PG"); }

TempHome::TempHome(bool usePostgres)
{
    const QString res = QStringLiteral(TESSAVANE_SOURCE_DIR "/resources");
    QFile::copy(res + QStringLiteral("/config.xml"), file(QStringLiteral("config.xml")));
    // Copies keep the source permissions, so the copy is made owner-writable for tests that change
    // settings.
    QFile(file(QStringLiteral("config.xml"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    copyTree(res + QStringLiteral("/lang"), file(QStringLiteral("lang")));
    QDir().mkpath(file(QStringLiteral("db")));
    QDir().mkpath(file(QStringLiteral("cards")));
    // Only the top-level catalogue files are made writable; files in subfolders keep their copied
    // permissions.
    for (const QFileInfo &fi : QDir(file(QStringLiteral("lang"))).entryInfoList(QDir::Files))
        QFile(fi.filePath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    if (usePostgres && postgresAvailable()) {
        // A database of its own on the test server, dropped again at the end.
        m_pgAdminUrl = qEnvironmentVariable("TESSAVANE_TEST_PG");
        // Id128 gives 32 hex digits with no braces or dashes. Sixteen of them keep the name short
        // and a valid unquoted identifier, for example "tst_" followed by 16 hex digits.
        m_pgDatabase = QStringLiteral("tst_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        const QUrl url(m_pgAdminUrl);
        {
            // The connection name includes the database name, so several TempHomes can exist at
            // once without their admin connections colliding.
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_pgDatabase + QStringLiteral("_admin"));
            admin.setHostName(url.host());
            admin.setPort(url.port(5432));
            admin.setUserName(url.userName());
            admin.setPassword(url.password());
            // The URL path is "/name"; dropping the slash gives the maintenance database to
            // connect to.
            admin.setDatabaseName(url.path().mid(1));
            if (!admin.open())
                qFatal("cannot reach the test PostgreSQL server: %s", qPrintable(admin.lastError().text()));
            QSqlQuery q(admin);
            if (!q.exec(QStringLiteral("CREATE DATABASE ") + m_pgDatabase))
                qFatal("cannot create a test database: %s", qPrintable(q.lastError().text()));
            admin.close();
        }
        QSqlDatabase::removeDatabase(m_pgDatabase + QStringLiteral("_admin"));
        QUrl dbUrl = url;
        // The session connects to the new database through the same server credentials.
        dbUrl.setPath(QLatin1Char('/') + m_pgDatabase);
        setSetting(QStringLiteral("DbasePth"), dbUrl.toString());
    }
}

TempHome::~TempHome()
{
    // With SQLite there is nothing to drop; the temporary directory removes the file itself.
    if (m_pgDatabase.isEmpty())
        return;
    const QUrl url(m_pgAdminUrl);
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_pgDatabase + QStringLiteral("_drop"));
        admin.setHostName(url.host());
        admin.setPort(url.port(5432));
        admin.setUserName(url.userName());
        admin.setPassword(url.password());
        admin.setDatabaseName(url.path().mid(1));
        // Cleanup is best effort: if the server cannot be reached, the database is left behind and
        // nothing is reported.
        if (admin.open()) {
            QSqlQuery q(admin);
            // FORCE lets the drop succeed even while a session still holds a connection to this
            // database.
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgDatabase + QStringLiteral(" WITH (FORCE)"));
            admin.close();
        }
    }
    QSqlDatabase::removeDatabase(m_pgDatabase + QStringLiteral("_drop"));
}

QString TempHome::file(const QString &relative) const { return m_dir.filePath(relative); }

void TempHome::write(const QString &relative, const QByteArray &contents) const
{
    const QString p = file(relative);
    // Creates any missing parent folders, so nested relative paths such as "lang/x" work.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(p));
    f.write(contents);
}

void TempHome::setSetting(const QString &key, const QString &value) const
{
    // Loads config.xml from the folder on each call; a file that does not load ends the run, not
    // just the test.
    auto x = TMyXml::Create(path(), QStringLiteral("config.xml"), false);
    if (!x)
        qFatal("config.xml of the test folder does not load");
    x.value()->SetXmlText({}, key, value);
}

std::unique_ptr<Session> TempHome::startSession()
{
    auto s = std::make_unique<Session>(path(), clock, random);
    const Outcome o = s->start();
    if (!o.ok)
        qFatal("start-up failed: %s / %s", qPrintable(s->outcomeText(o)), qPrintable(s->dm.lastError()));
    return s;
}
