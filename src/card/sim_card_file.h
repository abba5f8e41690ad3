#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "card/sim_card.h"
#include "core/outcome.h"

class SimEncoder;

// A card dump put on the simulated encoder for one run (tessavane-cli --card, the desk's
// simulator menu). The dump is written back only when the card changed, so reading a card never
// touches its file.
class SimCardFile {
public:
    Outcome load(SimEncoder &encoder, const QString &path);
    bool loaded() const { return m_card != nullptr; }
    bool changed() const { return m_card && m_card->dump() != m_original; }
    // Writes the card back when it changed; `written` tells whether it did.
    Outcome saveIfChanged(bool *written = nullptr);
    const QString &path() const { return m_path; }
    std::shared_ptr<SimCard> card() const { return m_card; }

private:
    std::shared_ptr<SimCard> m_card;
    QByteArray m_original;
    QString m_path;
};
