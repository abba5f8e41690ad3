#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/outcome.h"

// Reads and writes the settings file and the language catalogues. A key is an element whose text
// is the value; in the settings file keys sit under the root (empty section name), in a catalogue
// under a section element. Every write saves the whole file at once.
class TMyXml {
public:
    // Builds the path (program folder, then "lang/" for a catalogue, then the file name) and loads
    // the file. A missing or malformed file gives the load error; no accessor exists then.
    static Result<std::shared_ptr<TMyXml>> Create(const QString &programFolder, const QString &xmlFile, bool IsLang);

    QString GetXmlText(const QString &aParentNode, const QString &aNodeName) const;
    bool SetXmlText(const QString &aParentNode, const QString &aNodeName, const QString &Value);
    QStringList GetXmlList(const QString &aParentNode, const QString &aNodeName) const;
    bool AddXmlList(const QString &aParentNode, const QString &xmlList, const QStringList &items);
    bool DelXmlList(const QString &aParentNode, const QString &xmlList);

    const QString &fileName() const { return FXmlFile; }
    bool isLangFile() const { return IsLangFile; }

    // Called with the outcome of a failed lookup or save (a window shows it, the CLI prints it).
    std::function<void(const Outcome &)> onProblem;

    // Blanks and control characters are cut from both ends of every value read or written.
    static QString trimmed(const QString &s);

private:
    TMyXml() = default;
    // The element of key `aNodeName` in section `aParentNode`. A missing key is created in memory;
    // a missing section is created only when `forWrite` is set (a read of it yields nothing).
    QDomElement FindNode(const QString &aParentNode, const QString &aNodeName, bool forWrite) const;
    bool save();
    void problem(const Outcome &o) const;

    mutable QDomDocument xmlDocument;
    bool IsLangFile = false;
    QString FXmlFile;
};
