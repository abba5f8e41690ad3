/*
 * Loads one XML file into a DOM held by a TMyXml and serves key lookups and edits on it. Create
 * builds the path and parses the file. The get and set methods all go through FindNode to reach a
 * key element, either under the root or under a named section. Each setter that finds its element
 * ends with save, which rewrites the whole document. Lookup and save failures go to the onProblem
 * callback through problem, while a setter's bool return tells the caller whether the write
 * reached disk.
 */
#include "settings/my_xml.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

Result<std::shared_ptr<TMyXml>> TMyXml::Create(const QString &programFolder, const QString &xmlFile, bool IsLang)
{
    // Built with new rather than make_shared because the constructor is private.
    std::shared_ptr<TMyXml> x(new TMyXml);
    x->IsLangFile = IsLang;
    QString dir = programFolder;
    // Catalogues live in a "lang" subfolder, e.g. folder/lang/Deutsch.xml, while the settings file
    // sits directly in the program folder.
    if (IsLang)
        dir = QDir(dir).filePath(QStringLiteral("lang"));
    x->FXmlFile = QDir(dir).filePath(xmlFile);

    QFile f(x->FXmlFile);
    // An unreadable file and a file that fails to parse give the same message, so the caller
    // cannot tell them apart.
    if (!f.open(QIODevice::ReadOnly))
        return Outcome::failure(QStringLiteral("Load xml file error!")).withCaption(QStringLiteral("hint"));
    // A document that parses but has no root element is refused too, since FindNode needs a root
    // for every key.
    if (!x->xmlDocument.setContent(&f) || x->xmlDocument.documentElement().isNull())
        return Outcome::failure(QStringLiteral("Load xml file error!")).withCaption(QStringLiteral("hint"));
    return x;
}

QString TMyXml::trimmed(const QString &s)
{
    // Two indices close in from both ends over characters at or below U+0020. For example, "\t ab
    // \n" ends with b=2 and e=4 and returns "ab". All-blank input ends with b equal to e and
    // returns an empty string.
    int b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

void TMyXml::problem(const Outcome &o) const
{
    // Without a callback set, the problem is dropped, and callers only see the empty result or the
    // false return.
    if (onProblem)
        onProblem(o);
}

QDomElement TMyXml::FindNode(const QString &aParentNode, const QString &aNodeName, bool forWrite) const
{
    QDomElement root = xmlDocument.documentElement();
    if (root.isNull() || aNodeName.isEmpty()) {
        // The catalogue's own text cannot explain a failure of the settings file, which has no
        // Message section; it gets a fixed text.
        if (IsLangFile)
            problem(Outcome::error(QStringLiteral("Msg43")));
        else
            problem(Outcome::failure(QStringLiteral("A setting could not be read or written.")));
        return {};
    }
    QDomElement parent = root;
    if (!aParentNode.isEmpty()) {
        parent = root.firstChildElement(aParentNode);
        if (parent.isNull()) {
            // A read of a missing section returns a null element, so GetXmlText yields an empty
            // string and GetXmlList an empty list, and nothing is added to the document.
            if (!forWrite)
                return {};
            parent = xmlDocument.createElement(aParentNode);
            root.appendChild(parent);
        }
    }
    QDomElement node = parent.firstChildElement(aNodeName);
    // A missing key is appended to the in-memory document even on a read. It reaches disk only
    // with the next save, and the read itself returns its empty text.
    if (node.isNull()) {
        node = xmlDocument.createElement(aNodeName);
        parent.appendChild(node);
    }
    return node;
}

QString TMyXml::GetXmlText(const QString &aParentNode, const QString &aNodeName) const
{
    const QDomElement e = FindNode(aParentNode, aNodeName, false);
    return e.isNull() ? QString() : trimmed(e.text());
}

bool TMyXml::SetXmlText(const QString &aParentNode, const QString &aNodeName, const QString &Value)
{
    QDomElement e = FindNode(aParentNode, aNodeName, true);
    if (e.isNull())
        return false;
    // Every child is removed, not only text nodes, so a key that held nested elements becomes a
    // plain text value.
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    const QString v = trimmed(Value);
    // An empty or all-blank value leaves the element with no children, so it reads back as an
    // empty string.
    if (!v.isEmpty())
        e.appendChild(xmlDocument.createTextNode(v));
    return save();
}

QStringList TMyXml::GetXmlList(const QString &aParentNode, const QString &aNodeName) const
{
    QStringList out;
    const QDomElement e = FindNode(aParentNode, aNodeName, false);
    // Each child element's text is taken untrimmed, whatever its tag name; AddXmlList writes these
    // children as Item elements.
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out.append(c.text());
    return out;
}

bool TMyXml::AddXmlList(const QString &aParentNode, const QString &xmlList, const QStringList &items)
{
    QDomElement e = FindNode(aParentNode, xmlList, true);
    if (e.isNull())
        return false;
    // Items are appended after any already present, and the file is saved once after all of them.
    // BuildLanguageList calls DelXmlList first so that the list is replaced rather than extended.
    for (const QString &s : items) {
        QDomElement item = xmlDocument.createElement(QStringLiteral("Item"));
        item.appendChild(xmlDocument.createTextNode(s));
        e.appendChild(item);
    }
    return save();
}

bool TMyXml::DelXmlList(const QString &aParentNode, const QString &xmlList)
{
    QDomElement e = FindNode(aParentNode, xmlList, true);
    if (e.isNull())
        return false;
    // Removing from the end until no child is left clears text and element children alike, leaving
    // an empty list element that is then saved.
    while (!e.lastChild().isNull())
        e.removeChild(e.lastChild());
    return save();
}

bool TMyXml::save()
{
    // Written beside the file and renamed over it, so a failed save never leaves half a file.
    QSaveFile f(FXmlFile);
    if (!f.open(QIODevice::WriteOnly)) {
        problem(Outcome::failure(QStringLiteral("Cannot write %1: %2").arg(FXmlFile, f.errorString())));
        return false;
    }
    // Serialized with two spaces of indentation per level.
    const QByteArray bytes = xmlDocument.toByteArray(2);
    // The declaration is written only when the serialized document does not already begin with
    // one.
    if (!bytes.startsWith("<?xml"))
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    f.write(bytes);
    // commit puts the temporary file in place of the target. On failure the old file stays, and
    // the message names the path and the system's reason.
    if (!f.commit()) {
        problem(Outcome::failure(QStringLiteral("Cannot write %1: %2").arg(FXmlFile, f.errorString())));
        return false;
    }
    return true;
}
