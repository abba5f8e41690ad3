/*
 * Builds the shared fixture for guest-card tests. It starts a session with an operator, two floors
 * of rooms and a hotel code, and puts an initialised card on the simulated encoder. Tests call
 * request to get a filled GuestCardRequest, issue it, then read the written card back through
 * byte, bytes and block. newCard puts a fresh card in place when a test needs another one.
 */
#pragma once

#include <QSqlQuery>
#include <memory>

#include "app/session.h"
#include "card/sim_card.h"
#include "card/sim_encoder.h"
#include "issue/guest_card.h"
#include "support/app_fixtures.h"
#include "support/temp_home.h"

// A hotel for guest-card tests: building A (address 1) with floor 3 (address 3: rooms 301, 302,
// 303 and the suite 305) and floor 240 (address 240: room 24099); operator 1 with every
// permission; an initialised card on the simulated encoder.
struct GuestDesk {
    TempHome home;
    // The session is owned here; the card is shared with the simulated encoder that holds it.
    std::unique_ptr<Session> s;
    std::shared_ptr<SimCard> card;

    explicit GuestDesk(bool postgres = false) : home(postgres)
    {
        s = home.startSession();
        fx::addOperator(*s, QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("pw"), fx::allPermissions());
        s->OperatorID = QStringLiteral("1");
        s->OperatorName = QStringLiteral("Ann");
        fx::addBuilding(*s, QStringLiteral("A"), QStringLiteral("1"));
        fx::addFloor(*s, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("3"));
        fx::addFloor(*s, QStringLiteral("A"), QStringLiteral("240"), QStringLiteral("240"));
        int id = 1;
        for (const auto &[floor, room, addr, typeA] :
             {std::tuple{"3", "301", "01", "0"}, {"3", "302", "02", "0"}, {"3", "303", "03", "0"},
              {"3", "305", "05", "1"}, {"240", "24099", "99", "0"}})
            s->dm.exec(QStringLiteral("INSERT INTO room (id, Building_name, Floor_name, Room_name, Room_addr, Roomtype, "
                                      "RoomtypeA, room_sta) VALUES (?, 'A', ?, ?, ?, 'Standard', ?, 1)"),
                       {QString::number(id++), QString::fromLatin1(floor), QString::fromLatin1(room),
                        QString::fromLatin1(addr), QString::fromLatin1(typeA)});
        // The hotel code is set before any card is issued; guest cards carry it in image bytes
        // 0-2.
        s->dm.SetAuthCard_Code();
        newCard();
    }

    void newCard()
    {
        card = std::make_shared<SimCard>(SimCard::factoryNew(SimCard::Type::Classic4K, QByteArray::fromHex("A1B2C3D4")));
        s->simEncoder()->placeCard(card);
        s->station().ConnectToEncoder(true);
        const Outcome init = s->station().InitialiseCard();
        // qFatal stops the whole run, since no guest test can go on without an initialised card.
        if (!init.ok)
            qFatal("card initialisation failed");
        // Clearing the call log lets tests see only the encoder calls made by the issue under
        // test.
        s->simEncoder()->clearCalls();
    }

    GuestCardRequest request(const QString &rooms) const
    {
        GuestCardRequest r;
        r.building = QStringLiteral("A");
        r.floor = QStringLiteral("3");
        r.roomText = rooms;
        r.guestName = QStringLiteral("Mary O'Hara");
        r.guestId = QStringLiteral("P123");
        r.checkoutDate = QDate(2026, 12, 14);
        r.checkoutTime = QTime(12, 0, 0);
        // Whether the sub-room group is shown depends on the rooms typed, so it is computed from
        // the session, as for a real request.
        r.subRoomGroupVisible = GuestCard::subRoomGroupVisible(*s, r.building, rooms);
        return r;
    }

    // Image byte k as the main copy of the card holds it (blocks 52-54).
    QString byte(int k) const
    {
        // Each block holds 16 image bytes, so byte 20 sits in block 53 at offset 4.
        const QByteArray b = card->unit(52 + k / 16);
        return QString::fromLatin1(b.mid(k % 16, 1).toHex().toUpper());
    }
    // Concatenates count bytes starting at first; bytes(9, 3) gives six hex digits.
    QString bytes(int first, int count) const
    {
        QString out;
        for (int k = first; k < first + count; ++k)
            out += byte(k);
        return out;
    }
    QString block(int n) const { return QString::fromLatin1(card->unit(n).toHex().toUpper()); }
    qint64 rows(const QString &table) const { return s->dm.rowCount(table); }
};
