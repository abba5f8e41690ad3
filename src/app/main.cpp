/*
 * Starts the application. It sets the names, builds the system clock, the random source and the
 * startup options (program folder and the TESSAVANE_SCREENSHOT value), and returns Startup::run's
 * exit code. Any exception escaping startup shows Startup::kTerminated as an error hint and exits
 * with 1.
 */
#include <QApplication>
#include <exception>

#include "app/session.h"
#include "app/startup_window.h"
#include "core/clock.h"
#include "ui/hint.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TESSAVANE"));
    QApplication::setApplicationDisplayName(QStringLiteral("TESSAVANE"));
    try {
        SystemClock clock;
        RandomSource random;
        Startup::Options options;
        options.programFolder = Session::defaultProgramFolder();
        options.screenshot = qEnvironmentVariable("TESSAVANE_SCREENSHOT");
        return Startup::run(options, clock, random);
    } catch (...) {
        ui::Hint::text(Startup::kTerminated, HintIcon::Error, nullptr, QStringLiteral("Error"));
        return 1;
    }
}
