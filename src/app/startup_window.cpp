/*
 * Runs the program from the single-copy check to the end of the message loop. The steps are: take
 * the lock, optionally arm the screenshot timer, start the session, run the login dialog, then
 * show the main window until quit. Each failed step returns 1. A refused login or a screenshot
 * already taken returns 0.
 */
#include "app/startup_window.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "app/login_window.h"
#include "app/main_window.h"
#include "app/session.h"
#include "app/single_instance.h"
#include "ui/hint.h"

namespace Startup {

namespace {

// Saves the first window once it has settled and closes whatever modal window is up, so the
// program ends on its own.
void scheduleScreenshot(const QString &path, bool &taken)
{
    // The timer is parented to qApp, so it fires from whichever event loop is running: a start-up
    // hint, the login dialog or the main window.
    QTimer::singleShot(1500, qApp, [path, &taken] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            w = QApplication::activeWindow();
        if (!w) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible()) {
                    w = top;
                    break;
                }
        }
        // The flag is set even when no window is found, so run() stops at its next check instead
        // of waiting for input.
        taken = true;
        if (!w)
            return;
        if (!w->grab().save(path))
            qWarning("could not save the screenshot to %s", qPrintable(path));
        // A dialog is finished with done() so that its exec() returns; a plain window is closed.
        if (auto *dlg = qobject_cast<QDialog *>(w))
            dlg->done(QDialog::Rejected);
        else
            w->close();
    });
}

}  // namespace

int run(const Options &options, const Clock &clock, RandomSource &random)
{
    SingleInstance single(options.lockFolder);
    if (!single.acquire()) {
        ui::Hint::text(SingleInstance::kMessage, HintIcon::Error, nullptr, QStringLiteral("Error"));
        return 1;
    }

    // A screenshot taken while start() still showed a hint ends the run with 0 before login.
    bool screenshotTaken = false;
    if (!options.screenshot.isEmpty())
        scheduleScreenshot(options.screenshot, screenshotTaken);

    Session s(options.programFolder, clock, random);
    s.settings.onProblem = [&s](const Outcome &o) { ui::Hint::show(s, o); };
    const Outcome started = s.start();
    if (!started.ok) {
        Outcome shown = started;
        // Only Msg1 gets the data module's last error appended, after a blank line.
        if (!s.dm.lastError().isEmpty() && shown.key == QLatin1String("Msg1"))
            shown.withSuffix(QStringLiteral("\n\n") + s.dm.lastError());
        ui::Hint::show(s, shown);
        return 1;
    }
    if (screenshotTaken)
        return 0;

    int code = 0;
    {
        TFmLogin login(s);
        const int r = login.exec();
        // Leaving this scope destroys the login dialog before the main window is built.
        if (r != QDialog::Accepted || screenshotTaken)
            return 0;
    }

    TFmMain main(s);
    // Queued, so the quit is handled by the loop that exec() runs rather than inside the emitting
    // call.
    QObject::connect(&main, &TFmMain::terminateRequested, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    main.showMaximized();
    code = QApplication::exec();
    // The encoder is reset and closed on the way out.
    return code;
}

}  // namespace Startup
