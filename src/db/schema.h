#pragma once

#include <QString>

#include "core/outcome.h"

class TDm;

// The schema is built and upgraded by numbered migrations, each in one transaction.
namespace Schema {

int latestVersion();
// Brings the database up to the latest version; an empty database gets the whole schema.
Outcome migrate(TDm &dm);
// Whether the connected database holds the tables of a hotel database.
bool looksLikeOurs(const TDm &dm);

}  // namespace Schema
