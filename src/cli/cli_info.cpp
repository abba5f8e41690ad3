/*
 * Implements the info command, which prints the program folder, settings file, languages, date
 * pattern, database location, schema version, hotel code and the row counts of a fixed list of
 * tables. It dereferences the session straight away, so it relies on being registered as needing
 * one.
 */
#include <QUrl>

#include "app/session.h"
#include "cli/cli.h"

namespace {

int info(CliContext &c)
{
    Session &s = *c.session;
    c.out << "Program folder: " << s.settings.programFolder() << Qt::endl;
    c.out << "Settings file: " << s.settings.settings()->fileName() << Qt::endl;
    c.out << "Language: " << s.settings.currentLanguage() << Qt::endl;
    c.out << "Languages: " << s.settings.settings()->GetXmlList({}, QStringLiteral("LangList")).join(QStringLiteral(", "))
          << Qt::endl;
    c.out << "Date pattern: " << s.settings.datePattern() << Qt::endl;
    if (s.dm.dialect() == Dialect::Postgres) {
        const QUrl url(s.dm.path());
        // A PostgreSQL path is read as a URL. When the URL has no port, 5432 is shown, and the
        // leading slash is cut from the database name.
        c.out << "Database: PostgreSQL " << url.host() << ':' << url.port(5432) << '/' << url.path().mid(1) << Qt::endl;
    } else {
        c.out << "Database: " << s.dm.path() << Qt::endl;
    }
    c.out << "Schema version: " << s.dm.schemaVersion() << Qt::endl;
    c.out << "Hotel code: " << s.dm.GetAuthCard_Code() << Qt::endl;
    c.out << "Tables:" << Qt::endl;
    for (const char *t : {"building", "build", "floor", "room", "groups", "Group", "staff", "permission", "blacklist",
                          "IssCardRec", "openings", "AllOpenings", "syspar", "LossTab", "T_RoomType", "BleLogin"}) {
        const QString name = QString::fromLatin1(t);
        // Group is an SQL keyword, so that table name is quoted for the count while the plain name
        // is printed.
        const QString quoted = name == QLatin1String("Group") ? QStringLiteral("\"Group\"") : name;
        c.out << "  " << name << ": " << s.dm.rowCount(quoted) << Qt::endl;
    }
    return 0;
}

const CliRegistrar reg({QStringLiteral("info"), QStringLiteral("info  — program folder, settings, languages, database"),
                        true, false, info});

}  // namespace
