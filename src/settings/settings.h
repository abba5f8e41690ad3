#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "core/outcome.h"
#include "settings/my_xml.h"

// Owns the two accessors of the process: the settings file and the catalogue of the current
// language, with the current language and the date pattern read at start-up.
class Settings {
public:
    explicit Settings(QString programFolder);

    Outcome OpenSettingsFile();
    Outcome BuildLanguageList();
    // Names of the files in `folder` matching `mask`, each cut before its last ".", in file-system
    // order (folders are skipped).
    static QStringList ListLanguageFiles(const QString &folder, const QString &mask);
    Outcome OpenLanguageFile(const QString &name);
    Outcome ChangeLanguage(const QString &name);
    void CloseSettingsFile();

    // The whole start-up part of the settings: open, rebuild the language list, read DefaultLang
    // and DateFormat, open the catalogue.
    Outcome start();

    TMyXml *settings() const { return m_settings.get(); }
    TMyXml *language() const { return m_language.get(); }
    const QString &programFolder() const { return m_folder; }
    const QString &currentLanguage() const { return m_currentLanguage; }
    const QString &datePattern() const { return m_datePattern; }
    void setDatePattern(const QString &p) { m_datePattern = p; }

    // Shorthands for the two accessors.
    QString value(const QString &key) const { return m_settings ? m_settings->GetXmlText({}, key) : QString(); }
    bool setValue(const QString &key, const QString &v) { return m_settings && m_settings->SetXmlText({}, key, v); }
    QString text(const QString &section, const QString &key) const
    {
        return m_language ? m_language->GetXmlText(section, key) : QString();
    }
    QString msg(const QString &key) const { return text(QStringLiteral("Message"), key); }

    std::function<void(const Outcome &)> onProblem;

private:
    QString m_folder;
    std::shared_ptr<TMyXml> m_settings;
    std::shared_ptr<TMyXml> m_language;
    QString m_currentLanguage;
    QString m_datePattern;
};
