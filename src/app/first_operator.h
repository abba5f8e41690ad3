#pragma once

#include <QString>

#include "core/outcome.h"

class TDm;

// A fresh database has no operator, so nobody could log in. The person at the desk then creates
// the first operator, who gets every permission; once the staff table holds a row this is refused.
namespace FirstOperator {

struct Request {
    QString id;
    QString name;      // the operator number stands in when empty
    QString password;
    QString confirm;
};

bool needed(const TDm &dm);

// FirstStart/Empty when the number or password is empty, FirstStart/Mismatch when the two
// passwords differ, Msg34 when an operator exists already, FirstStart/Created on success.
Outcome create(TDm &dm, const Request &r);

}  // namespace FirstOperator
