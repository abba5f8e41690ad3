#pragma once

#include <QByteArray>
#include <memory>

#include "card/card_station.h"
#include "card/mifare.h"
#include "card/sim_card.h"
#include "card/sim_encoder.h"

// A desk with a simulated encoder, already opened, and the cards the tests put on it.
struct SimDesk {
    SimEncoder encoder;
    CardStation station{encoder};

    SimDesk() { station.OpenEncoder(); }

    static QByteArray bytes(const QString &hex) { return QByteArray::fromHex(hex.toLatin1()); }

    static std::shared_ptr<SimCard> factoryCard(SimCard::Type type = SimCard::Type::Classic4K)
    {
        const QByteArray uid = type == SimCard::Type::Ultralight ? bytes(QStringLiteral("04112233445566"))
                                                                 : bytes(QStringLiteral("A1B2C3D4"));
        return std::make_shared<SimCard>(SimCard::factoryNew(type, uid));
    }

    // A Classic card as this system leaves it: system key and trailer variant A on sector 12, the
    // alternative key on sector 13 and the big sectors, the marker in block 54.
    static std::shared_ptr<SimCard> systemCard(SimCard::Type type = SimCard::Type::Classic4K)
    {
        auto card = factoryCard(type);
        card->setUnit(51, bytes(CardStation::kTrailerA));
        card->setUnit(55, bytes(CardStation::kAltKey + QStringLiteral("FF078069FFFFFFFFFFFF")));
        card->setUnit(54, bytes(QStringLiteral("00000000000000000000000001010205")));
        for (int s = 32; s < card->sectorCount(); ++s)
            card->setUnit(Mifare::trailerOf(s), bytes(CardStation::kAltKey + QStringLiteral("FF078069FFFFFFFFFFFF")));
        return card;
    }

    // An Ultralight card carrying the marker in its last page.
    static std::shared_ptr<SimCard> systemUltralight()
    {
        auto card = factoryCard(SimCard::Type::Ultralight);
        card->setUnit(15, bytes(QStringLiteral("01010205")));
        return card;
    }

    std::shared_ptr<SimCard> put(std::shared_ptr<SimCard> card)
    {
        encoder.placeCard(card);
        encoder.clearCalls();
        return card;
    }

    QString block(int n) const { return QString::fromLatin1(encoder.card()->unit(n).toHex().toUpper()); }

    // The dc_write_hex calls of the log as "block:text".
    QStringList writes() const
    {
        QStringList out;
        for (const SimEncoder::Call &c : encoder.calls())
            if (c.name == QLatin1String("dc_write_hex"))
                out << c.args.join(QLatin1Char(':'));
        return out;
    }
};
