#pragma once

#include <QString>
#include <stdexcept>

// An error the command cannot handle: a failing statement, a text that is no number. The window
// guard shows it in the general error box and the CLI prints it; the window stays open.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class DbError : public CommandError {
public:
    using CommandError::CommandError;
};
