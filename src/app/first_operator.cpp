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
    const QString id = TMyXml::trimmed(r.id);
    const QString password = TMyXml::trimmed(r.password);
    QString name = TMyXml::trimmed(r.name);
    if (id.isEmpty() || password.isEmpty())
        return Outcome::warning(QStringLiteral("Empty"), kSection);
    if (password != TMyXml::trimmed(r.confirm))
        return Outcome::warning(QStringLiteral("Mismatch"), kSection);
    if (name.isEmpty())
        name = id;

    TDm::Transaction tx(dm);
    // Checked inside the transaction so two desks starting together cannot both create one.
    if (!needed(dm))
        return Outcome::warning(QStringLiteral("Msg34"));
    dm.exec(QStringLiteral("INSERT INTO staff(staff_ID,staff_name,staff_code,staff_passwrd) VALUES(?,?,?,?)"),
            {id, name, QString(), OperatorAuth::hashPassword(password)});
    dm.exec(QStringLiteral("DELETE FROM permission WHERE staff_ID=?"), {id});
    QString cols = QStringLiteral("staff_ID,staff_Name");
    QString marks = QStringLiteral("?,?");
    QVariantList values{id, name};
    for (int i = 1; i <= 14; ++i) {
        cols += QStringLiteral(",F%1").arg(i);
        marks += QStringLiteral(",?");
        values.append(1);
    }
    dm.exec(QStringLiteral("INSERT INTO permission(") + cols + QStringLiteral(") VALUES(") + marks + QLatin1Char(')'),
            values);
    tx.commit();
    return Outcome::info(QStringLiteral("Created"), kSection);
}

}  // namespace FirstOperator
