#include "app/session.h"

#include <QCoreApplication>
#include <QDir>

Session::Session(const QString &programFolder, const Clock &clock_, RandomSource &random_)
    : clock(clock_), random(random_), settings(programFolder), dm(settings, clock_, random_)
{
}

Session::~Session() = default;

QString Session::defaultProgramFolder()
{
    const QString home = qEnvironmentVariable("TESSAVANE_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

Outcome Session::start()
{
    OperatorID.clear();
    LoginFromMain = false;
    Outcome o = dm.DataModuleCreate();
    if (o.ok)
        LanguageLabel = text(QStringLiteral("label"), QStringLiteral("Language"));
    return o;
}
