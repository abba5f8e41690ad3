#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class TMyXml;

enum class HintIcon { None, Information, Warning, Error, Question };

// What a service tells the window or the command line: which catalogue text to show, with which
// icon, and whether the command went through. Windows show it through ui/hint; the CLI prints it.
struct Outcome {
    bool ok = true;
    QString section;   // catalogue section, usually "Message"
    QString key;       // catalogue key; empty when `literal` carries the text
    QString literal;   // a fixed text (the few texts that are not in the catalogue, or database errors)
    QString prefix;    // shown before the catalogue text (e.g. an operator number in quotes)
    QString suffix;    // shown after it (e.g. "[8]", a failure code)
    QStringList args;  // fill %1, %2, ... of the catalogue text
    HintIcon icon = HintIcon::None;
    QString caption = QStringLiteral("Hint");

    static Outcome success() { return {}; }
    static Outcome info(QString key, QString section = QStringLiteral("Message"))
    {
        Outcome o;
        o.section = std::move(section);
        o.key = std::move(key);
        o.icon = HintIcon::Information;
        return o;
    }
    static Outcome warning(QString key, QString section = QStringLiteral("Message"))
    {
        Outcome o = info(std::move(key), std::move(section));
        o.ok = false;
        o.icon = HintIcon::Warning;
        return o;
    }
    static Outcome error(QString key, QString section = QStringLiteral("Message"))
    {
        Outcome o = warning(std::move(key), std::move(section));
        o.icon = HintIcon::Error;
        return o;
    }
    static Outcome failure(QString text, HintIcon icon = HintIcon::Error)
    {
        Outcome o;
        o.ok = false;
        o.literal = std::move(text);
        o.icon = icon;
        return o;
    }
    Outcome &withPrefix(QString p) { prefix = std::move(p); return *this; }
    Outcome &withSuffix(QString s) { suffix = std::move(s); return *this; }
    Outcome &withCaption(QString c) { caption = std::move(c); return *this; }
    Outcome &withArgs(QStringList a) { args = std::move(a); return *this; }

    bool hasMessage() const { return !key.isEmpty() || !literal.isEmpty(); }
    // The text as the operator sees it, in the catalogue's language.
    QString text(const TMyXml *catalogue) const;
};

// A value or the outcome that explains why there is none.
template <typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Outcome failure) : m_failure(std::move(failure)) { m_failure.ok = false; }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    const Outcome &failure() const { return m_failure; }

private:
    std::optional<T> m_value;
    Outcome m_failure;
};
