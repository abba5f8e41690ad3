/*
 * Stores and checks operator passwords and logs operators in against the staff table. hashPassword
 * writes the text "pbkdf2-sha256$iterations$salt$key", with salt and key in Base64, and verify
 * parses that same four-part text back. verify also accepts a row that is not in this form by
 * comparing it as plain text. login runs verify and, on a match with a plain row, writes the hash
 * back, so each plain password is replaced at its first successful login.
 */
#include "app/operator_auth.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSqlQuery>

#include "app/session.h"
#include "settings/my_xml.h"

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 120000;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    // Each derivation gives 32 bytes. The same password, salt and iteration count always give the
    // same key, and verify relies on that.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, 32);
}

}  // namespace

namespace OperatorAuth {

QString hashPassword(const QString &password)
{
    // 16 salt bytes are filled as four 32-bit words from the system generator, so the size must
    // stay a multiple of 4.
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return kScheme + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(derive(password, salt, kIterations).toBase64());
}

bool isHash(const QString &stored) { return stored.startsWith(kScheme + QLatin1Char('$')); }

bool verify(const QString &stored, const QString &password)
{
    // A row without the scheme prefix is taken as a plain password and compared directly.
    if (!isHash(stored))
        return stored == password;
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Splitting on '$' must give exactly scheme, iterations, salt and key; an extra '$' anywhere
    // makes the row fail.
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // The iteration count from the row must lie between 1 and 10,000,000. This caps the work a
    // single check can cost.
    if (!ok || iterations <= 0 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    const QByteArray got = derive(password, salt, iterations);
    // A key of another length cannot match, and the byte loop below needs both keys to have the
    // same size.
    if (got.size() != expected.size())
        return false;
    // Compare every byte so the time taken says nothing about where they differ.
    unsigned char diff = 0;
    for (int i = 0; i < got.size(); ++i)
        diff |= static_cast<unsigned char>(got.at(i) ^ expected.at(i));
    return diff == 0;
}

Outcome login(Session &s, const QString &id, const QString &password)
{
    // Both fields are trimmed, so " 7 " and "7" name the same operator, and the trimmed password
    // is also the one that gets hashed.
    const QString opId = TMyXml::trimmed(id);
    const QString pw = TMyXml::trimmed(password);
    QSqlQuery q = s.dm.exec(QStringLiteral("SELECT * FROM staff WHERE staff_ID=?"), {opId});
    if (!q.next())
        return Outcome::error(QStringLiteral("Msg33"));
    const QString stored = q.value(QStringLiteral("staff_passwrd")).toString();
    const QString name = q.value(QStringLiteral("staff_name")).toString();
    if (!verify(stored, pw))
        return Outcome::error(QStringLiteral("Msg33"));
    // Only reached after a successful match: a plain row is replaced by a fresh salted hash of the
    // same password.
    if (!isHash(stored))
        s.dm.exec(QStringLiteral("UPDATE staff SET staff_passwrd=? WHERE staff_ID=?"), {hashPassword(pw), opId});
    // The session's operator changes only here, after every check has passed.
    s.OperatorID = opId;
    s.OperatorName = name;
    return Outcome::success();
}

}  // namespace OperatorAuth
