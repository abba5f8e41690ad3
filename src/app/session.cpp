#include "app/session.h"

#include <QCoreApplication>
#include <QDir>

#include "card/encoder_factory.h"
#include "card/sim_encoder.h"

Session::Session(const QString &programFolder, const Clock &clock_, RandomSource &random_)
    : clock(clock_), random(random_), settings(programFolder), dm(settings, clock_, random_)
{
    EncoderChoice c = makeEncoder(m_encoderSetting);
    m_encoder = std::move(c.encoder);
    m_sim = c.sim;
    m_station = std::make_unique<CardStation>(*m_encoder);
}

// The encoder is reset and closed when the program ends, whoever opened it.
Session::~Session() { m_station->Shutdown(); }

void Session::chooseEncoder(const QString &setting)
{
    // The same kind keeps its encoder, so a card already on the simulated one stays there.
    if (sameEncoderKind(setting, m_encoderSetting))
        return;
    m_station->Shutdown();
    EncoderChoice c = makeEncoder(setting);
    m_station = std::make_unique<CardStation>(*c.encoder);
    m_encoder = std::move(c.encoder);
    m_sim = c.sim;
    m_encoderSetting = setting;
    m_encoderChoice = c.outcome;
}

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
    chooseEncoder(settings.value(QStringLiteral("Encoder")));
    if (o.ok)
        LanguageLabel = text(QStringLiteral("label"), QStringLiteral("Language"));
    return o;
}
