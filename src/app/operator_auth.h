#pragma once

#include <QString>

#include "core/outcome.h"

class Session;

// Operator passwords are kept as salted PBKDF2-SHA256 hashes. A row still holding a plain
// password (a file from an older installation) is accepted once and rewritten as a hash.
namespace OperatorAuth {

QString hashPassword(const QString &password);
bool isHash(const QString &stored);
bool verify(const QString &stored, const QString &password);

// Checks the trimmed operator number and password; on success sets OperatorID and OperatorName.
// A wrong pair gives Msg33 and leaves the session's operator as it was.
Outcome login(Session &s, const QString &id, const QString &password);

}  // namespace OperatorAuth
