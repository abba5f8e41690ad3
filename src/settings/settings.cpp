/*
 * Ties the settings file and the language catalogue together for start-up and language changes.
 * start opens config.xml and rewrites its LangList from the files in the lang folder. It then
 * reads DefaultLang and DateFormat and opens the chosen catalogue, and any failing step ends the
 * chain with its outcome. Both accessors forward their problems to this object's onProblem.
 */
#include "settings/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

Settings::Settings(QString programFolder) : m_folder(std::move(programFolder)) {}

Outcome Settings::OpenSettingsFile()
{
    auto r = TMyXml::Create(m_folder, QStringLiteral("config.xml"), false);
    if (!r)
        return r.failure();
    m_settings = r.value();
    // The callback reads onProblem at call time, so a handler set after opening is still reached.
    m_settings->onProblem = [this](const Outcome &o) {
        if (onProblem)
            onProblem(o);
    };
    return Outcome::success();
}

QStringList Settings::ListLanguageFiles(const QString &folder, const QString &mask)
{
    QStringList out;
    QDir dir(folder);
    // Unsorted: the order the file system gives, as the chooser has always shown it. The mask is
    // matched case-sensitively because the catalogue is opened as name + ".xml": a file called
    // Deutsch.XML would be listed, chosen, and then not found.
    const QFileInfoList entries = dir.entryInfoList(
        {mask}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive, QDir::Unsorted);
    for (const QFileInfo &fi : entries) {
        const QString name = fi.fileName();
        // The name is cut at its last dot only: "en.us.xml" gives "en.us", and a name without a
        // dot is kept whole.
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        out.append(dot >= 0 ? name.left(dot) : name);
    }
    return out;
}

Outcome Settings::BuildLanguageList()
{
    // The old list is cleared before the folder is read, so an empty folder leaves LangList empty
    // when the error is returned.
    m_settings->DelXmlList({}, QStringLiteral("LangList"));
    const QStringList langs = ListLanguageFiles(QDir(m_folder).filePath(QStringLiteral("lang")), QStringLiteral("*.xml"));
    if (langs.isEmpty())
        return Outcome::failure(QStringLiteral("Language file was not found!")).withCaption(QStringLiteral("hint"));
    m_settings->AddXmlList({}, QStringLiteral("LangList"), langs);
    // An empty DefaultLang, or one naming no file found, falls back to the first name in
    // file-system order. For example, list {Deutsch, English} with DefaultLang "Polski" becomes
    // Deutsch.
    if (!langs.contains(m_settings->GetXmlText({}, QStringLiteral("DefaultLang"))))
        m_settings->SetXmlText({}, QStringLiteral("DefaultLang"), langs.first());
    return Outcome::success();
}

Outcome Settings::OpenLanguageFile(const QString &name)
{
    auto r = TMyXml::Create(m_folder, name + QStringLiteral(".xml"), true);
    if (!r)
        return r.failure();
    m_language = r.value();
    m_language->onProblem = [this](const Outcome &o) {
        if (onProblem)
            onProblem(o);
    };
    // The current language changes only after the catalogue has loaded.
    m_currentLanguage = name;
    return Outcome::success();
}

Outcome Settings::ChangeLanguage(const QString &name)
{
    // The old catalogue stays in use when the new one cannot be loaded.
    if (Outcome o = OpenLanguageFile(name); !o.ok)
        return o;
    // DefaultLang is stored only after the new catalogue has loaded, so the next start opens that
    // catalogue.
    setValue(QStringLiteral("DefaultLang"), name);
    return Outcome::success();
}

void Settings::CloseSettingsFile()
{
    m_settings.reset();
    m_language.reset();
}

Outcome Settings::start()
{
    if (Outcome o = OpenSettingsFile(); !o.ok)
        return o;
    if (Outcome o = BuildLanguageList(); !o.ok)
        return o;
    const QString lang = value(QStringLiteral("DefaultLang"));
    m_datePattern = value(QStringLiteral("DateFormat"));
    // A missing or empty DateFormat falls back to the fixed pattern.
    if (m_datePattern.isEmpty())
        m_datePattern = QStringLiteral("yyyy-mm-dd");
    return OpenLanguageFile(lang);
}
