#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include "core/outcome.h"

class Session;

// Issuing guest cards: a new card, a duplicate for the same stay, or a normally-open card. The
// card is identified, erased and written to both copies; the database changes only after a write
// that succeeded, and then all in one transaction.
enum class GuestCommand { NewCard, Duplicate, NormallyOpen };

struct GuestCardRequest {
    GuestCommand command = GuestCommand::NewCard;
    QString building;   // the board's building
    QString floor;
    QString roomText;   // one room, or rooms each followed by "|"
    QString guestName;
    QString guestId;
    QDate checkoutDate;
    QTime checkoutTime;
    QList<bool> doors = QList<bool>(8, false);        // public doors 1-8
    bool subRoomGroupVisible = false;                  // the room is a suite
    QList<bool> subRooms = QList<bool>(4, false);     // A-D
    bool deadlock = false;                             // the card may not open a deadlocked door
    bool normallyOpenOption = false;
    QList<bool> options = QList<bool>(3, true);        // the three option bits of byte 29
    bool writeElevator = false;                        // the operator may write elevator floors
    bool replacementBox = false;                       // a replacement is under way
};

struct GuestCardOutcome {
    Outcome outcome;       // Msg5 / Msg6, or why nothing was written
    QString result;        // the card routine's result text ("0" written); empty when nothing was tried
    QString cardNo;        // the number written on the card
    bool recorded = false; // the database updates ran
    bool replacementBox = false;  // the replacement box after the command (unticked by the register)
};

namespace GuestCard {

// What the operator's permissions make of the form: the deadlock option may be changed (F8), is
// ticked at start (F14), and the elevator floors are written (F13).
struct GuestOptions {
    bool deadlockChoice = false;
    bool deadlockAtStart = false;
    bool elevator = false;
};
GuestOptions optionsFor(const Session &s);

// Whether the sub-room choice applies: a single room whose type has sub-rooms.
bool subRoomGroupVisible(const Session &s, const QString &building, const QString &roomText);

GuestCardOutcome issue(Session &s, const GuestCardRequest &r);

// The elevator floors of the stay as they go to the spare area: the floors in order, then zeros.
QStringList elevatorImage(const QList<int> &floors);

}  // namespace GuestCard
