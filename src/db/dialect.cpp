/*
 * Returns the SQL pieces that differ by backend: ILIKE and SERIAL keys on PostgreSQL, LIKE and
 * AUTOINCREMENT keys on SQLite.
 */
#include "db/dialect.h"

namespace SqlDialect {

QString likeCi(Dialect d, const QString &column)
{
    return d == Dialect::Postgres ? column + QStringLiteral(" ILIKE ?") : column + QStringLiteral(" LIKE ?");
}

QString serialKey(Dialect d)
{
    return d == Dialect::Postgres ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

}  // namespace SqlDialect
