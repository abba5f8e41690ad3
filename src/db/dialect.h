#pragma once

#include <QString>

enum class Dialect { Sqlite, Postgres };

// The few places where SQLite and PostgreSQL differ.
namespace SqlDialect {
// A case-insensitive LIKE of `column` against a bound pattern.
QString likeCi(Dialect d, const QString &column);
// The column type of an auto-numbered key.
QString serialKey(Dialect d);
}  // namespace SqlDialect
