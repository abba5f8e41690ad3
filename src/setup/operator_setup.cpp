/*
 * Reads and writes the staff table for the operator tab and the permission table for the
 * permission tab. Operator numbers and names are trimmed before use, and passwords are hashed
 * before they are stored and are never read back. Permission rows carry both an operator number
 * and a name: the editor finds them by name and stores them under the first operator number of
 * that name.
 */
#include "setup/operator_setup.h"

#include <QSqlQuery>

#include "app/operator_auth.h"
#include "app/session.h"
#include "settings/my_xml.h"

namespace OperatorSetup {

QList<OperatorRow> list(const Session &s)
{
    QList<OperatorRow> out;
    // The password column is left out of the query, so it never reaches the grid.
    QSqlQuery q = s.dm.exec(QStringLiteral("SELECT staff_ID,staff_name,staff_code FROM staff ORDER BY staff_ID"));
    while (q.next())
        out << OperatorRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return out;
}

bool exists(const Session &s, const QString &id)
{
    // Because of the trim, " 7" and "7" count as the same number.
    return s.dm.exec(QStringLiteral("SELECT staff_ID FROM staff WHERE staff_ID=?"), {TMyXml::trimmed(id)}).next();
}

Outcome checkNewId(const Session &s, const QString &id)
{
    const QString n = TMyXml::trimmed(id);
    // For id "7" the hint reads "'7' " followed by the Msg28 text.
    if (exists(s, n))
        return Outcome::warning(QStringLiteral("Msg28")).withPrefix(QLatin1Char('\'') + n + QStringLiteral("' "));
    return Outcome::success();
}

Outcome save(Session &s, const OperatorRequest &req)
{
    const QString id = TMyXml::trimmed(req.id);
    const QString name = TMyXml::trimmed(req.name);
    const QString code = TMyXml::trimmed(req.code);
    const QString password = TMyXml::trimmed(req.password);
    // An empty number is refused before either branch, on add and on edit alike.
    if (id.isEmpty())
        return Outcome::warning(QStringLiteral("Msg17"));
    if (req.mode == OperatorEditMode::Add) {
        if (Outcome o = checkNewId(s, id); !o.ok)
            return o;
        // The duplicate check runs before the transaction opens, and commit is reached only after
        // both the cleanup and the insert have run.
        TDm::Transaction tx(s.dm);
        // A deleted operator's permission row stays, and permission tests read it by number: someone
        // else given that number would hold rights the permission tab (which goes by name) never
        // shows. The row is kept for its name but answers for no number any more.
        s.dm.exec(QStringLiteral("UPDATE permission SET staff_ID=NULL WHERE staff_ID=? AND "
                                 "(staff_Name IS NULL OR staff_Name<>?)"),
                  {id, name});
        s.dm.exec(QStringLiteral("INSERT INTO staff(staff_ID,staff_name,staff_code,staff_passwrd) VALUES(?,?,?,?)"),
                  {id, name, code, OperatorAuth::hashPassword(password)});
        tx.commit();
        return Outcome::success();
    }
    // Stored passwords are hashes and never shown, so an empty field means "keep it".
    if (password.isEmpty())
        s.dm.exec(QStringLiteral("UPDATE staff SET staff_name=?,staff_code=? WHERE staff_ID=?"), {name, code, id});
    else
        s.dm.exec(QStringLiteral("UPDATE staff SET staff_name=?,staff_code=?,staff_passwrd=? WHERE staff_ID=?"),
                  {name, code, OperatorAuth::hashPassword(password), id});
    return Outcome::success();
}

Outcome deleteQuestion(const QString &id)
{
    Outcome o = Outcome::info(QStringLiteral("Msg27"));
    o.icon = HintIcon::Question;
    o.suffix = QStringLiteral(" '") + TMyXml::trimmed(id) + QStringLiteral(" '?");
    return o;
}

int remove(Session &s, const QString &id)
{
    const QString n = TMyXml::trimmed(id);
    // A blank number returns 0 without running any query.
    if (n.isEmpty())
        return 0;
    return s.dm.exec(QStringLiteral("DELETE FROM staff WHERE staff_ID=?"), {n}).numRowsAffected();
}

}  // namespace OperatorSetup

namespace PermissionSetup {

namespace {

// Columns F1 to F14 are read by name. A value grants the flag when it is "true" in any letter case
// or a nonzero number, so "1" and "TRUE" grant, while "", "false", "0" and NULL do not.
Flags flagsOf(const QSqlQuery &q)
{
    Flags f{};
    for (int i = 0; i < kFlagCount; ++i) {
        const QVariant v = q.value(QStringLiteral("F%1").arg(i + 1));
        const QString t = v.toString().trimmed().toLower();
        f[size_t(i)] = t == QLatin1String("true") || t.toInt() != 0;
    }
    return f;
}

}  // namespace

QList<OperatorChoice> operatorChoices(const Session &s)
{
    QList<OperatorChoice> out;
    QSqlQuery q = s.dm.exec(QStringLiteral("SELECT staff_ID,staff_name FROM staff ORDER BY staff_ID,staff_name"));
    while (q.next()) {
        OperatorChoice c{q.value(0).toString(), q.value(1).toString(), {}};
        // Id "3" and name "Desk" give "3[ Desk ]", which nameFromChoice takes apart again.
        c.label = c.id + QStringLiteral("[ ") + c.name + QStringLiteral(" ]");
        out << c;
    }
    return out;
}

QString nameFromChoice(const QString &text)
{
    const QString t = TMyXml::trimmed(text);
    // For "3[ Desk ]" the open bracket is at 1 and " ]" is found at 7, so mid(3, 4) returns
    // "Desk".
    const int open = int(t.indexOf(QStringLiteral("[ ")));
    if (open < 0)
        return {};
    const int close = int(t.indexOf(QStringLiteral(" ]"), open + 2));
    if (close < 0)
        return {};
    return t.mid(open + 2, close - open - 2);
}

QString operatorIdForName(const Session &s, const QString &name)
{
    // When several operators share a name, the ORDER BY makes the lookup take the first number.
    return s.dm.lookup(QStringLiteral("SELECT staff_ID FROM staff WHERE staff_name=? ORDER BY staff_ID"), {name},
                       QStringLiteral("staff_ID"));
}

Flags flagsFor(const Session &s, const QString &name)
{
    const QString id = operatorIdForName(s, name);
    // The row with both this number and this name wins. Otherwise any row of that name is used,
    // including one whose number was set to NULL when the number was reused.
    if (!id.isEmpty()) {
        QSqlQuery q =
            s.dm.exec(QStringLiteral("SELECT * FROM permission WHERE staff_ID=? AND staff_Name=?"), {id, name});
        if (q.next())
            return flagsOf(q);
    }
    QSqlQuery q = s.dm.exec(QStringLiteral("SELECT * FROM permission WHERE staff_Name=?"), {name});
    if (q.next())
        return flagsOf(q);
    return Flags{};
}

Result<QString> save(Session &s, const QString &name, const Flags &flags)
{
    // The F7 check comes first, so an operator without it gets that outcome even for an empty
    // name.
    if (Outcome o = s.permission(QStringLiteral("F7")); !o.ok)
        return o;
    const QString n = TMyXml::trimmed(name);
    if (n.isEmpty())
        return Outcome::warning(QStringLiteral("Msg29"));
    const QString id = operatorIdForName(s, n);
    // A name that only a leftover permission row carries, with no staff row, cannot be saved.
    if (id.isEmpty())
        return Outcome::warning(QStringLiteral("Msg29"));

    QList<bool> granted;
    for (int i = 0; i < kFlagCount; ++i)
        granted << flags[size_t(i)];
    // All fourteen flags are passed in order F1 to F14, including the hidden F9 and F10.
    s.dm.replacePermissions(id, n, granted);
    return id;
}

}  // namespace PermissionSetup
