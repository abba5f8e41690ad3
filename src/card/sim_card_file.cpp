/*
 * Loads a dump into a shared SimCard, puts it on the encoder, and keeps a copy of the loaded bytes
 * so saveIfChanged can tell whether writes through the encoder altered the card.
 */
#include "card/sim_card_file.h"

#include "card/sim_encoder.h"

Outcome SimCardFile::load(SimEncoder &encoder, const QString &path)
{
    Result<SimCard> card = SimCard::load(path);
    if (!card)
        return card.failure();
    m_card = std::make_shared<SimCard>(card.value());
    m_original = m_card->dump();
    m_path = path;
    encoder.placeCard(m_card);
    return Outcome::success();
}

Outcome SimCardFile::saveIfChanged(bool *written)
{
    if (written)
        *written = false;
    if (!changed())
        return Outcome::success();
    Outcome o = m_card->save(m_path);
    if (o.ok) {
        // The snapshot advances only on a successful save, so a failed save is tried again next
        // time.
        m_original = m_card->dump();
        if (written)
            *written = true;
    }
    return o;
}
