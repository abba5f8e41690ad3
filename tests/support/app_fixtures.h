#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

class Session;

// Rows the window tests need, written straight into the database.
namespace fx {

// An operator with a hashed password and the permissions listed (1..14).
void addOperator(Session &s, const QString &id, const QString &name, const QString &password,
                 const QList<int> &permissions);
QList<int> allPermissions();

void addBuilding(Session &s, const QString &building, const QString &addr = QStringLiteral("1"));
void addFloor(Session &s, const QString &building, const QString &floor, const QString &addr = QStringLiteral("1"));
// room_sta as given (an invalid QVariant stores NULL); lockId empty for none.
void addRoom(Session &s, const QString &building, const QString &floor, const QString &room,
             const QString &type = QStringLiteral("Standard"), const QVariant &roomSta = 1,
             const QString &lockId = {}, const QString &checkOut = {});

// Picks `text` in a chooser as a person would (the activated signal fires).
void choose(QComboBox *box, const QString &text);

}  // namespace fx
