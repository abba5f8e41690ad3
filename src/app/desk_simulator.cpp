/*
 * Drives the simulated encoder at the desk through the session. Each command first checks
 * available(), which needs the session to hold a SimEncoder, and then works on the card dump held
 * in m_file. hasCard() requires the file to be loaded and the encoder's card() to equal the file's
 * card(). Putting a card goes through takeCard(), and newCard() goes through putCard(), so a card
 * already lying there is saved back to its file before anything replaces it.
 */
#include "app/desk_simulator.h"

#include <QFileInfo>

#include "app/session.h"
#include "card/sim_encoder.h"

namespace {
const QString kSection = QStringLiteral("Simulator");
}

bool DeskSimulator::available() const { return m_s.simEncoder() != nullptr; }

bool DeskSimulator::hasCard() const
{
    // The file being loaded is not enough; the card the encoder holds must also be the one this
    // file holds.
    return available() && m_file.loaded() && m_s.simEncoder()->card() == m_file.card();
}

QString DeskSimulator::cardPath() const { return hasCard() ? m_file.path() : QString(); }

Outcome DeskSimulator::putCard(const QString &path)
{
    if (!available())
        return Outcome::warning(QStringLiteral("Msg3"));
    // If the old card cannot be saved, the new one is not put on and the old one stays.
    if (Outcome o = takeCard(); !o.ok)
        return o;
    // Loaded into a local first: m_file is assigned only when the load succeeds. On failure it
    // stays as the empty one that takeCard() left.
    SimCardFile next;
    if (Outcome o = next.load(*m_s.simEncoder(), path); !o.ok)
        return o;
    m_file = next;
    return Outcome::success();
}

Outcome DeskSimulator::takeCard()
{
    if (!available())
        return Outcome::warning(QStringLiteral("Msg3"));
    // Saved first: a card that cannot be written back stays on the encoder.
    if (Outcome o = save(); !o.ok)
        return o;
    m_s.simEncoder()->removeCards();
    m_file = SimCardFile();
    return Outcome::success();
}

Outcome DeskSimulator::newCard(SimCard::Type type, const QString &path)
{
    if (!available())
        return Outcome::warning(QStringLiteral("Msg3"));
    // The serial number comes from the session's random source, so it follows whatever seed that
    // source has.
    const QByteArray uid = SimCard::randomUid(type, m_s.random);
    // The fresh card is written to `path` first; if that write fails, nothing is put on the
    // encoder.
    if (Outcome o = SimCard::factoryNew(type, uid).save(path); !o.ok)
        return o;
    return putCard(path);
}

Outcome DeskSimulator::initialiseCard()
{
    // The save runs whatever InitialiseCard() returned. A failed save outranks the initialise
    // result, which is returned only once the save succeeds.
    Outcome o = m_s.station().InitialiseCard();
    if (Outcome saved = save(); !saved.ok)
        return saved;
    return o;
}

Outcome DeskSimulator::save()
{
    // With no file loaded there is nothing to write back, and this counts as success.
    if (!m_file.loaded())
        return Outcome::success();
    return m_file.saveIfChanged();
}

Outcome DeskSimulator::state() const
{
    if (!hasCard())
        return Outcome::info(QStringLiteral("NoCard"), kSection);
    // Only the file name is shown, without its folder.
    return Outcome::info(QStringLiteral("CardOn"), kSection).withArgs({QFileInfo(m_file.path()).fileName()});
}
