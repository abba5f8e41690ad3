/*
 * Entry point of the command-line tool. It takes the global options from the front of the
 * arguments, finds the registered command named next, builds a session with a fixed or system
 * clock, and runs the command with a CliContext. Commands that need a session get it started
 * first, along with an optional language, an operator login and a connected encoder; other
 * commands run with a null session. With --card a dump file is loaded onto the simulated encoder
 * and saved back after the command whenever it changed, even after exceptions. Bad global usage
 * exits 2.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/operator_auth.h"
#include "app/session.h"
#include "card/sim_card_file.h"
#include "card/sim_encoder.h"
#include "cli/cli.h"
#include "core/date_pattern.h"
#include "core/errors.h"

namespace {

void usage(QTextStream &err)
{
    err << "usage: tessavane-cli [--home DIR] [--operator ID --password PW] [--now \"yyyy-MM-dd HH:mm:ss\"]\n"
           "                     [--card FILE] [--lang NAME] COMMAND ...\n\ncommands:\n";
    // Each registered command's usage text is listed on the error stream.
    for (const CliCommand &c : cliCommands())
        err << "  " << c.usage << '\n';
    err.flush();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    QString home, operatorId, password, now, card, lang;
    bool haveOperator = false;
    const QStringList globals = {QStringLiteral("--home"), QStringLiteral("--operator"), QStringLiteral("--password"),
                                 QStringLiteral("--now"), QStringLiteral("--card"), QStringLiteral("--lang")};
    // Global options are read only before the command name. Each takes one value, and a repeated
    // option keeps its last value.
    while (!args.isEmpty() && globals.contains(args.first())) {
        const QString opt = args.takeFirst();
        if (args.isEmpty()) {
            err << opt << " needs a value" << Qt::endl;
            return 2;
        }
        const QString v = args.takeFirst();
        if (opt == QLatin1String("--home"))
            home = v;
        else if (opt == QLatin1String("--operator")) {
            operatorId = v;
            haveOperator = true;
        } else if (opt == QLatin1String("--password"))
            password = v;
        else if (opt == QLatin1String("--now"))
            now = v;
        else if (opt == QLatin1String("--card"))
            card = v;
        else if (opt == QLatin1String("--lang"))
            lang = v;
    }
    if (args.isEmpty() || args.first() == QLatin1String("help") || args.first() == QLatin1String("--help")) {
        usage(err);
        // No command at all is an error with code 2, while an explicit help exits 0.
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    const CliCommand *command = nullptr;
    // The loop does not stop at a match, so if two commands share a name, the one registered last
    // runs.
    for (const CliCommand &c : cliCommands())
        if (c.name == name)
            command = &c;
    if (!command) {
        err << "unknown command: " << name << Qt::endl;
        usage(err);
        return 2;
    }

    std::unique_ptr<Clock> clock;
    if (!now.isEmpty()) {
        // --now freezes the session clock at one parsed time; an unreadable value stops the run
        // with code 2.
        const QDateTime t = DatePattern::fromCanonical(now);
        if (!t.isValid()) {
            err << "--now wants \"yyyy-MM-dd HH:mm:ss\", not \"" << now << '"' << Qt::endl;
            return 2;
        }
        clock = std::make_unique<FixedClock>(t);
    } else {
        clock = std::make_unique<SystemClock>();
    }
    RandomSource random;
    // --home is made absolute against the working folder; without it, the default program folder
    // is used.
    const QString folder = home.isEmpty() ? Session::defaultProgramFolder() : QDir(home).absolutePath();
    Session session(folder, *clock, random);
    // Settings problems met during the run are printed to the error stream in the catalogue's
    // text.
    session.settings.onProblem = [&err, &session](const Outcome &o) { err << session.outcomeText(o) << Qt::endl; };

    // The context holds the arguments left after the command name and the --card path; cardWritten
    // starts false.
    CliContext ctx{&session, args, out, err, card, false};
    SimCardFile cardDump;
    // The card on the simulated encoder goes back to its file after the command, also after one
    // that failed half-way, but only when the card changed.
    const auto saveCard = [&](int rc) {
        // When no dump was loaded there is nothing to save, and the exit code passes through.
        if (!cardDump.loaded())
            return rc;
        bool written = false;
        const Outcome saved = cardDump.saveIfChanged(&written);
        ctx.cardWritten = ctx.cardWritten || written;
        if (!saved.ok) {
            err << saved.literal << Qt::endl;
            // A failed save keeps a nonzero code from the command and turns success into 1.
            return rc ? rc : 1;
        }
        return rc;
    };
    try {
        if (!command->needsSession) {
            // Sessionless commands see a null session, which makes their reports use the built-in
            // texts.
            ctx.session = nullptr;
        } else {
            Outcome started = session.start();
            if (!started.ok) {
                ctx.report(started);
                // The database's own error, if there is one, is printed after the start-up
                // message.
                if (!session.dm.lastError().isEmpty())
                    err << session.dm.lastError() << Qt::endl;
                return 1;
            }
            if (!lang.isEmpty()) {
                // Only this run speaks the language; the desk's own choice stays in the settings.
                if (Outcome o = session.settings.OpenLanguageFile(lang); !o.ok)
                    return ctx.report(o);
            }
            // A given --operator is logged in even for commands that do not need one, and a
            // command that needs one refuses to run without it.
            if (haveOperator || command->needsOperator) {
                if (!haveOperator)
                    return ctx.fail(QStringLiteral("this command needs --operator and --password"));
                if (Outcome o = OperatorAuth::login(session, operatorId, password); !o.ok)
                    return ctx.report(o);
            }
        }
        if (!card.isEmpty()) {
            // This check also runs for sessionless commands, since --card is handled whatever the
            // command is.
            if (!session.simEncoder())
                return ctx.fail(QStringLiteral("--card needs the simulated encoder (settings key Encoder = sim)"));
            if (Outcome o = cardDump.load(*session.simEncoder(), card); !o.ok)
                return ctx.report(o);
        }
        if (command->needsSession) {
            // The desk connects its encoder when the main window opens; the command line does it here.
            if (!session.encoderChoice().ok)
                ctx.report(session.encoderChoice());
            // A problem with the encoder choice is only reported; the connection is attempted
            // anyway.
            session.station().ConnectToEncoder(true);
        }
        // saveCard wraps the command's exit code here, and wraps the codes from the thrown errors
        // below as well.
        return saveCard(command->run(ctx));
    } catch (const CommandError &e) {
        err << e.message() << Qt::endl;
        return saveCard(1);
    } catch (const std::exception &e) {
        err << "Application Terminate. " << e.what() << Qt::endl;
        return saveCard(1);
    }
}
