/*
 * Creates the first operator of an empty database. needed() is true while the staff table has no
 * rows. create() checks the trimmed request, then re-checks needed() inside one transaction,
 * inserts the staff row with a hashed password, grants every permission and commits.
 */
#include "app/first_operator.h"

#include "app/operator_auth.h"
#include "db/dm.h"
#include "settings/my_xml.h"

namespace FirstOperator {

namespace {
const QString kSection = QStringLiteral("FirstStart");
}

bool needed(const TDm &dm) { return dm.rowCount(QStringLiteral("staff")) == 0; }

Outcome create(TDm &dm, const Request &r)
{
    // All four fields are trimmed, the confirmation included, so surrounding spaces never cause
    // Mismatch.
    const QString id = TMyXml::trimmed(r.id);
    const QString password = TMyXml::trimmed(r.password);
    QString name = TMyXml::trimmed(r.name);
    if (id.isEmpty() || password.isEmpty())
        return Outcome::warning(QStringLiteral("Empty"), kSection);
    if (password != TMyXml::trimmed(r.confirm))
        return Outcome::warning(QStringLiteral("Mismatch"), kSection);
    // Example: id "7" with an empty name stores "7" as the name.
    if (name.isEmpty())
        name = id;

    TDm::Transaction tx(dm);
    // Checked inside the transaction so two desks starting together cannot both create one.
    if (!needed(dm))
        return Outcome::warning(QStringLiteral("Msg34"));
    dm.exec(QStringLiteral("INSERT INTO staff(staff_ID,staff_name,staff_code,staff_passwrd) VALUES(?,?,?,?)"),
            {id, name, QString(), OperatorAuth::hashPassword(password)});
    // 14 permission flags, all set.
    dm.replacePermissions(id, name, QList<bool>(14, true));
    tx.commit();
    return Outcome::info(QStringLiteral("Created"), kSection);
}

}  // namespace FirstOperator
