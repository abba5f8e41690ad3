#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "card/card_station.h"
#include "card/encoder.h"
#include "core/clock.h"
#include "core/issue_texts.h"
#include "core/outcome.h"
#include "db/dm.h"
#include "settings/settings.h"

class SimEncoder;

// Everything the process shares while it runs: settings and language, the database, the operator,
// the issue texts and the choices the pickers leave behind. main() makes one; tests make as many
// as they like, each over its own program folder.
class Session {
public:
    Session(const QString &programFolder, const Clock &clock, RandomSource &random);
    ~Session();

    // Settings, language list and catalogue, then the database (the data module's start-up).
    Outcome start();

    // The program folder: TESSAVANE_HOME when set, otherwise the executable's folder.
    static QString defaultProgramFolder();

    // Permission test for the logged-in operator: Msg34 when refused.
    Outcome permission(const QString &flag) const { return dm.Get_permission(OperatorID, flag); }
    bool hasPermission(const QString &flag) const { return dm.Get_permissionFS(OperatorID, flag); }

    // Catalogue text of the current language.
    QString text(const QString &section, const QString &key) const { return settings.text(section, key); }
    QString msg(const QString &key) const { return settings.msg(key); }
    QString outcomeText(const Outcome &o) const { return o.text(settings.language()); }

    const Clock &clock;
    RandomSource &random;
    Settings settings;
    TDm dm;

    // Operator identity.
    QString OperatorID;
    QString OperatorName;
    bool LoginFromMain = false;
    QString LanguageLabel;

    // Texts shared by the card windows while they issue a card.
    IssueTexts issue;

    // Left by the pickers and the room board.
    QString currentBuilding;
    QString chosenRoom;
    QStringList ElevFloorList;
    QString currentLockId;

    // The card encoder and the card state. A simulated encoder until start() reads the settings
    // key Encoder; never null.
    CardStation &station() { return *m_station; }
    const CardStation &station() const { return *m_station; }
    // The simulated encoder when that is the one in use, otherwise null.
    SimEncoder *simEncoder() const { return m_sim; }
    // Why the encoder the settings ask for is not available (success when it is).
    const Outcome &encoderChoice() const { return m_encoderChoice; }

private:
    void chooseEncoder(const QString &setting);

    std::unique_ptr<Encoder> m_encoder;
    std::unique_ptr<CardStation> m_station;
    SimEncoder *m_sim = nullptr;
    QString m_encoderSetting = QStringLiteral("sim");
    Outcome m_encoderChoice;
};
