/*
 * Builds the shown text. A literal wins over the catalogue key, and args fill % markers until none
 * remain. Prefix and suffix then wrap the result.
 */
#include "core/outcome.h"

#include "settings/my_xml.h"

QString Outcome::text(const TMyXml *catalogue) const
{
    QString body = literal;
    if (body.isEmpty() && !key.isEmpty())
        body = catalogue ? catalogue->GetXmlText(section, key) : key;
    for (const QString &a : args) {
        if (!body.contains(QLatin1Char('%')))
            break;
        body = body.arg(a);
    }
    return prefix + body + suffix;
}
