/*
 * Reads and writes the parameter-tab values and the public-door names, and gathers the About
 * window's texts. Parameters live in the settings file under four fixed keys. Door names are
 * CheckBox1 to CheckBox8 in the current language's catalogue, read through Session::text and
 * written through the settings' language object.
 */
#include "setup/system_params.h"

#include <QDir>
#include <QFileInfo>

#include "app/session.h"
#include "settings/my_xml.h"

namespace SystemSetup {

QStringList parameterKeys()
{
    return {QStringLiteral("HotelNm"), QStringLiteral("DateFormat"), QStringLiteral("CheckOutTime"),
            QStringLiteral("DbasePth")};
}

SystemParameters parameters(const Session &s)
{
    // The values follow SystemParameters' field order: hotel name, date format, check-out time,
    // database path.
    return {s.settings.value(QStringLiteral("HotelNm")), s.settings.value(QStringLiteral("DateFormat")),
            s.settings.value(QStringLiteral("CheckOutTime")), s.settings.value(QStringLiteral("DbasePth"))};
}

bool setParameter(Session &s, const QString &key, const QString &value)
{
    // Only the four keys from parameterKeys are written. Any other key returns false without
    // touching the settings.
    if (!parameterKeys().contains(key))
        return false;
    return s.settings.setValue(key, TMyXml::trimmed(value));
}

QString doorName(const Session &s, int n)
{
    return s.text(QStringLiteral("CheckBox"), QStringLiteral("CheckBox%1").arg(n));
}

QStringList doorNameEntries(const Session &s)
{
    QStringList out;
    // Example: n = 3 gives "3. " followed by the catalogue text under CheckBox/CheckBox3.
    for (int n = 1; n <= 8; ++n)
        out << QString::number(n) + QStringLiteral(". ") + doorName(s, n);
    return out;
}

Outcome doorNameQuestion()
{
    // An info outcome carrying the Question icon, so Hint::show uses that icon instead of its
    // information default.
    Outcome o = Outcome::info(QStringLiteral("Msg16"));
    o.icon = HintIcon::Question;
    return o;
}

bool setDoorName(Session &s, int n, const QString &name)
{
    // With no language loaded the write is refused as well.
    if (!doorNameEditable(n) || !s.settings.language())
        return false;
    // Only this language's catalogue changes; the others keep their own names.
    return s.settings.language()->SetXmlText(QStringLiteral("CheckBox"), QStringLiteral("CheckBox%1").arg(n),
                                             TMyXml::trimmed(name));
}

AboutInfo about(const Session &s)
{
    AboutInfo a;
    a.caption = s.text(QStringLiteral("Menu"), QStringLiteral("m9"));
    a.headline = s.text(QStringLiteral("System"), QStringLiteral("comment"));
    a.company = s.text(QStringLiteral("System"), QStringLiteral("Company"));
    a.website = s.text(QStringLiteral("System"), QStringLiteral("WebSite"));
    // The version line is the lb26 text, one space, then the settings' Ver value.
    a.version = s.text(QStringLiteral("label"), QStringLiteral("lb26")) + QLatin1Char(' ') +
                s.settings.value(QStringLiteral("Ver"));
    // Without a language object the contact list stays empty.
    if (s.settings.language())
        a.contacts = s.settings.language()->GetXmlList(QStringLiteral("List"), QStringLiteral("ContactList"));
    // The picture is looked up in the program folder, then in the working folder.
    for (const QString &dir : {s.settings.programFolder(), QDir::currentPath()}) {
        // Only a regular file counts. The first folder that has one wins, and if neither does the
        // picture stays empty.
        const QFileInfo fi(QDir(dir).filePath(QStringLiteral("login.jpg")));
        if (fi.isFile()) {
            a.picture = fi.absoluteFilePath();
            break;
        }
    }
    return a;
}

}  // namespace SystemSetup
