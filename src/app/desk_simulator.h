#pragma once

#include <QString>

#include "card/sim_card.h"
#include "card/sim_card_file.h"
#include "core/outcome.h"

class Session;

// The simulated encoder at the desk, so the program can be used without a reader: a card dump
// is put on the encoder, taken off, made new, or prepared for this hotel. Whatever the card
// commands write to the card goes back to its file (save()).
class DeskSimulator {
public:
    explicit DeskSimulator(Session &s) : m_s(s) {}

    // Whether the desk runs the simulated encoder at all.
    bool available() const;
    bool hasCard() const;
    QString cardPath() const;

    // Takes the card that lies there off (saving it), then puts the dump at `path` on.
    Outcome putCard(const QString &path);
    Outcome takeCard();
    // A factory-fresh card with a random serial number, saved at `path` and put on the encoder.
    Outcome newCard(SimCard::Type type, const QString &path);
    // Prepares the blank Classic 4K card on the encoder for this system, then saves it.
    Outcome initialiseCard();
    // Writes the card back to its file when a command changed it.
    Outcome save();

    // Simulator/NoCard, or Simulator/CardOn with the file name.
    Outcome state() const;

private:
    Session &m_s;
    SimCardFile m_file;
};
