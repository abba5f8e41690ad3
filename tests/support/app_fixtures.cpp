/*
 * Test helpers that insert the rows window tests need straight through the session's database
 * manager, plus a helper that picks a combo box entry the way a user would. Operators get a staff
 * row and a permission row whose F1..F14 flags come from a list of numbers. Rooms get process-wide
 * unique ids from a counter.
 */
#include "support/app_fixtures.h"

#include <QTest>

#include "app/operator_auth.h"
#include "app/session.h"

namespace fx {

void addOperator(Session &s, const QString &id, const QString &name, const QString &password,
                 const QList<int> &permissions)
{
    // The staff code is stored empty, and the password is stored only as OperatorAuth's hash.
    s.dm.exec(QStringLiteral("INSERT INTO staff(staff_ID,staff_name,staff_code,staff_passwrd) VALUES(?,?,?,?)"),
              {id, name, QString(), OperatorAuth::hashPassword(password)});
    QString cols = QStringLiteral("staff_ID,staff_Name");
    QString marks = QStringLiteral("?,?");
    QVariantList values{id, name};
    // Builds the column list, placeholders and values together, so they stay aligned. Numbers
    // outside 1..14 are ignored and duplicates do no harm; for example {2, 5} sets F2 and F5 to 1
    // and every other flag to 0.
    for (int i = 1; i <= 14; ++i) {
        cols += QStringLiteral(",F%1").arg(i);
        marks += QStringLiteral(",?");
        values.append(permissions.contains(i) ? 1 : 0);
    }
    s.dm.exec(QStringLiteral("INSERT INTO permission(") + cols + QStringLiteral(") VALUES(") + marks +
                  QLatin1Char(')'),
              values);
}

QList<int> allPermissions()
{
    QList<int> all;
    for (int i = 1; i <= 14; ++i)
        all.append(i);
    return all;
}

void addBuilding(Session &s, const QString &building, const QString &addr)
{
    s.dm.exec(QStringLiteral("INSERT INTO building(building_name,building_addr) VALUES(?,?)"), {building, addr});
}

void addFloor(Session &s, const QString &building, const QString &floor, const QString &addr)
{
    s.dm.exec(QStringLiteral("INSERT INTO floor(building_name,floor_name,floor_addr) VALUES(?,?,?)"),
              {building, floor, addr});
}

void addRoom(Session &s, const QString &building, const QString &floor, const QString &room, const QString &type,
             const QVariant &roomSta, const QString &lockId, const QString &checkOut)
{
    // Static, so the counter keeps running across sessions and tests in one process. Ids therefore
    // never repeat within a run.
    static int next = 1;
    // A braced list is evaluated left to right, so on the first call the id is "100001" and the
    // address sees the incremented counter: "2", wrapping modulo 250.
    s.dm.exec(QStringLiteral("INSERT INTO room(id,Building_name,Floor_name,Room_name,Room_addr,Roomtype,room_sta,"
                             "lockId,CheckOut) VALUES(?,?,?,?,?,?,?,?,?)"),
              {QString::number(100000 + next++), building, floor, room, QString::number(next % 250), type,
               roomSta, lockId.isEmpty() ? QVariant() : lockId,
               checkOut.isEmpty() ? QVariant() : checkOut});
}

void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    // On a missing entry QVERIFY2 fails the test and returns, so the index is never set to -1.
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    // Changing the index alone does not emit activated, and that is the signal handlers tied to
    // user choice listen for.
    emit box->activated(i);
}

}  // namespace fx
