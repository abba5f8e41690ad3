#pragma once

#include <QList>
#include <QString>
#include <array>

#include "core/outcome.h"

class Session;

// One row of the operators grid; the password never leaves the database.
struct OperatorRow {
    QString id;
    QString name;
    QString code;
};

enum class OperatorEditMode { Add, Edit };

// What the operator tab holds when its save button is pressed.
struct OperatorRequest {
    OperatorEditMode mode = OperatorEditMode::Add;
    QString id;        // Edit12
    QString name;      // Edit13
    QString code;      // Edit14
    QString password;  // Edit15; on edit an empty field keeps the stored password
};

namespace OperatorSetup {

QList<OperatorRow> list(const Session &s);
bool exists(const Session &s, const QString &id);
// A new operator number must not be taken: "'id' " followed by Msg28.
Outcome checkNewId(const Session &s, const QString &id);
// Adds or edits an operator; the password is stored as a hash.
Outcome save(Session &s, const OperatorRequest &req);
// Msg27 + " 'id '?", asked before deleting.
Outcome deleteQuestion(const QString &id);
// Deletes the operator; its permission row stays. Returns rows removed.
int remove(Session &s, const QString &id);

}  // namespace OperatorSetup

// An entry of the permission tab's operator chooser: "id[ name ]".
struct OperatorChoice {
    QString id;
    QString name;
    QString label;
};

namespace PermissionSetup {

constexpr int kFlagCount = 14;
using Flags = std::array<bool, kFlagCount>;  // [0] is F1

// F9 and F10 grant nothing and are not shown.
inline bool flagShown(int n) { return n != 9 && n != 10; }

QList<OperatorChoice> operatorChoices(const Session &s);
// The name inside "id[ name ]", empty when the text has no such part.
QString nameFromChoice(const QString &text);
// The flags the editor shows for an operator name: the row stored under the first operator of
// that name, else any row of that name (left by a deleted operator), else all cleared.
Flags flagsFor(const Session &s, const QString &name);
// The operator number permissions of `name` are stored under: the first of that name.
QString operatorIdForName(const Session &s, const QString &name);
// Saves the flags for the operator name; needs F7 of the logged-in operator (Msg34), a name
// (Msg29) and an operator of that name. Returns the operator number the row was stored under.
Result<QString> save(Session &s, const QString &name, const Flags &flags);

}  // namespace PermissionSetup
