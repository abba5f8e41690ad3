#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

#include "core/outcome.h"

class Session;

// What a command gets: the started session (null for commands that run without one), its words
// after the command name, and the two output streams.
struct CliContext {
    Session *session = nullptr;
    QStringList args;
    QTextStream &out;
    QTextStream &err;
    QString cardFile;         // --card: the dump on the simulated encoder
    bool cardWritten = false; // set by commands that wrote to the card

    // The value following `--name`, or `fallback` when absent.
    QString option(const QString &name, const QString &fallback = {}) const;
    bool flag(const QString &name) const;
    // Prints an outcome in the current language; returns the exit code it stands for.
    int report(const Outcome &o);
    int fail(const QString &message);
};

using CliHandler = std::function<int(CliContext &)>;

struct CliCommand {
    QString name;      // first word, e.g. "info", "card", "setup"
    QString usage;     // one line for the help text
    bool needsSession; // runs the start-up (settings, language, database) first
    bool needsOperator;// needs --operator/--password of a valid operator
    CliHandler run;
};

// Each cli_*.cpp registers its commands with a static CliRegistrar.
QList<CliCommand> &cliCommands();
struct CliRegistrar {
    explicit CliRegistrar(CliCommand c) { cliCommands().append(std::move(c)); }
};
