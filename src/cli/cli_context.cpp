/*
 * Shared helpers for the command handlers: option and flag look words up in the arguments left
 * after the command name, report and fail turn outcomes into printed lines and exit codes, and
 * cliCommands holds the registered commands.
 */
#include "app/session.h"
#include "cli/cli.h"

QString CliContext::option(const QString &name, const QString &fallback) const
{
    const int i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return fallback;
    return args.at(i + 1);
}

bool CliContext::flag(const QString &name) const { return args.contains(name); }

int CliContext::report(const Outcome &o)
{
    if (o.hasMessage()) {
        const QString t = session ? session->outcomeText(o) : o.text(nullptr);
        (o.ok ? out : err) << t << Qt::endl;
    }
    return o.ok ? 0 : 1;
}

int CliContext::fail(const QString &message)
{
    err << message << Qt::endl;
    return 1;
}

QList<CliCommand> &cliCommands()
{
    // A function-local static is built on first use, so registrars in other files can append to it
    // during static initialisation.
    static QList<CliCommand> commands;
    return commands;
}
