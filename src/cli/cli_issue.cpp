/*
 * Implements issue guest, which turns command-line options into a GuestCardRequest and issues it
 * through GuestCard::issue. It checks the same permissions the form does: F2 to issue, F8 for
 * --deadlock and F13 for --elevator. Options are checked in turn, and the first bad one ends the
 * run with a message. Besides the request, the handler sets session state before the issue: the
 * elevator floor list, the replacement fields of s.issue and the hotel code.
 */
#include "app/session.h"
#include "card/card_image.h"
#include "cli/cli.h"
#include "core/date_pattern.h"
#include "db/register_list.h"
#include "issue/guest_card.h"
#include "issue/guest_form.h"

namespace {

// Splits a comma list and trims each item, dropping empty items between commas: "1,,3 " gives 1
// and 3, and an absent option gives an empty list.
QStringList listOption(const CliContext &c, const QString &name)
{
    const QString v = c.option(name);
    QStringList out;
    for (const QString &p : v.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << p.trimmed();
    return out;
}

int guest(CliContext &c)
{
    Session &s = *c.session;
    // The command name is already gone, so the first argument must be the word guest.
    if (c.args.value(0) != QLatin1String("guest"))
        return c.fail(QStringLiteral("usage: issue guest --building NAME --room ROOM[,ROOM...] (--nights N | --checkout "
                                     "\"yyyy-MM-dd HH:mm\") --name NAME --id ID [--doors 1,3] [--subrooms A,C] "
                                     "[--deadlock] [--elevator 3,7,20] [--duplicate | --replace CARDNO] "
                                     "[--normally-open]"));
    if (Outcome o = s.permission(QStringLiteral("F2")); !o.ok)
        return c.report(o);

    GuestCardRequest r;
    // --normally-open outranks --duplicate when both are given; with neither, a new card is made.
    r.command = c.flag(QStringLiteral("--normally-open")) ? GuestCommand::NormallyOpen
                : c.flag(QStringLiteral("--duplicate"))   ? GuestCommand::Duplicate
                                                          : GuestCommand::NewCard;
    const bool replace = c.flag(QStringLiteral("--replace"));
    if (replace && c.flag(QStringLiteral("--duplicate")))
        return c.fail(QStringLiteral("--duplicate and --replace exclude each other"));
    r.building = c.option(QStringLiteral("--building")).trimmed();
    // The trimmed name must match a building exactly; an empty one is refused with the same
    // message.
    if (r.building.isEmpty() || s.dm.buildingNames().indexOf(r.building) < 0)
        return c.fail(QStringLiteral("--building names no building of the hotel: \"%1\"").arg(r.building));

    // The rooms go into the list the way double-clicks on the board put them there.
    GuestForm::RoomList list;
    const QStringList rooms = listOption(c, QStringLiteral("--room"));
    // Two or more rooms make a multi-room list. Each room must exist in the building, and addRoom
    // must not answer OtherFloor, or the run stops with a warning.
    list.multiRoom = rooms.size() > 1;
    for (const QString &room : rooms) {
        if (!s.dm.roomExists(r.building, room))
            return c.report(Outcome::warning(QStringLiteral("RoomUnknown"), QStringLiteral("Extra")).withArgs({room, r.building}));
        if (GuestForm::addRoom(list, room, s.dm.GetRoomOfFloor(r.building, room)) == GuestForm::AddRoom::OtherFloor)
            return c.report(Outcome::warning(QStringLiteral("Msg20")));
    }
    r.roomText = list.text;
    r.floor = list.firstFloor;
    r.guestName = c.option(QStringLiteral("--name"));
    r.guestId = c.option(QStringLiteral("--id"));

    const QDateTime now = s.clock.now();
    // An explicit --checkout outranks --nights, which defaults to one night counted from the
    // session clock.
    if (c.flag(QStringLiteral("--checkout"))) {
        const QDateTime t = DatePattern::parse(c.option(QStringLiteral("--checkout")).trimmed(),
                                               QStringLiteral("yyyy-mm-dd hh:nn"));
        if (!t.isValid())
            return c.fail(QStringLiteral("--checkout wants \"yyyy-MM-dd HH:mm\""));
        r.checkoutDate = t.date();
        r.checkoutTime = t.time();
    } else {
        const auto date = GuestForm::checkoutForNights(c.option(QStringLiteral("--nights"), QStringLiteral("1")), now);
        if (!date)
            return c.fail(QStringLiteral("--nights wants a whole number of nights"));
        r.checkoutDate = *date;
        // The hour comes from the CheckOutTime setting in H:mm form, such as "11:00"; a missing or
        // unreadable value gives noon.
        r.checkoutTime = QTime::fromString(s.settings.value(QStringLiteral("CheckOutTime")), QStringLiteral("H:mm"));
        if (!r.checkoutTime.isValid())
            r.checkoutTime = QTime(12, 0);
    }

    for (const QString &d : listOption(c, QStringLiteral("--doors"))) {
        // A non-numeric entry converts to 0 and is refused like any number outside 1 to 8; door 3
        // sets doors[2].
        const int n = d.toInt();
        if (n < 1 || n > 8)
            return c.fail(QStringLiteral("--doors takes public doors 1 to 8"));
        r.doors[n - 1] = true;
    }
    const QStringList subRooms = listOption(c, QStringLiteral("--subrooms"));
    // Whether the room shows sub-rooms is worked out even without --subrooms, so the request
    // carries it either way.
    r.subRoomGroupVisible = GuestCard::subRoomGroupVisible(s, r.building, r.roomText);
    if (!subRooms.isEmpty() && !r.subRoomGroupVisible)
        return c.fail(QStringLiteral("room %1 has no sub-rooms").arg(r.roomText));
    for (const QString &sub : subRooms) {
        const int i = QStringLiteral("ABCD").indexOf(sub.toUpper());
        // The size check is needed because indexOf also matches longer texts: "AB" would give
        // index 0.
        if (sub.size() != 1 || i < 0)
            return c.fail(QStringLiteral("--subrooms takes the letters A, B, C and D"));
        r.subRooms[i] = true;
    }
    // As on the form: only an operator who sees the deadlock option chooses it; for everyone else
    // the option stays as it starts.
    const GuestCard::GuestOptions options = GuestCard::optionsFor(s);
    // --deadlock always needs F8, whatever the operator's options say about showing the choice.
    if (c.flag(QStringLiteral("--deadlock"))) {
        if (Outcome o = s.permission(QStringLiteral("F8")); !o.ok)
            return c.report(o);
        r.deadlock = true;
    } else {
        // Without the choice the option stays as the form starts it.
        r.deadlock = !options.deadlockChoice && options.deadlockAtStart;
    }
    // The form writes the elevator floors for every operator who has the elevator button, no floors
    // included, so that a reused card does not keep the last stay's floors.
    r.writeElevator = options.elevator;
    // The list is emptied on every run, so without --elevator no floors left from earlier state
    // are written.
    s.ElevFloorList.clear();
    if (c.flag(QStringLiteral("--elevator"))) {
        if (Outcome o = s.permission(QStringLiteral("F13")); !o.ok)
            return c.report(o);
        QList<int> floors;
        for (const QString &f : listOption(c, QStringLiteral("--elevator"))) {
            const int n = f.toInt();
            if (n < 1 || n > 64)
                return c.fail(QStringLiteral("--elevator takes floors 1 to 64"));
            // Repeated floors are dropped, keeping the first-given order: "3,7,3" becomes 3 and 7.
            if (!floors.contains(n))
                floors << n;
        }
        const auto accepted = GuestForm::acceptElevatorFloors(floors);
        // acceptElevatorFloors can still refuse the set as a whole; its failure is reported as it
        // stands.
        if (!accepted)
            return c.report(accepted.failure());
        for (int f : accepted.value())
            s.ElevFloorList << QString::number(f);
    }

    const KindNames kinds = KindNames::load(textsOf(s.settings));
    if (replace) {
        const QString lost = c.option(QStringLiteral("--replace")).trimmed();
        // The lost card must be registered under the kind name of the card being made: the
        // normally-open name for --normally-open, the guest name otherwise.
        const QString kind = r.command == GuestCommand::NormallyOpen ? kinds.normallyOpen : kinds.guest;
        if (!RegisterList::holds(s.dm, lost, kind))
            return c.fail(QStringLiteral("card %1 is not in the register as a %2").arg(lost, kind));
        // These session fields, together with replacementBox, mark the issue as a replacement of
        // the lost card.
        s.issue.ReplaceFlag = QStringLiteral("01");
        s.issue.ReplaceCardNo = lost;
        r.replacementBox = true;
    }

    // A fresh database gets its hotel code before its first card, as the main window gives it.
    s.dm.SetAuthCard_Code();
    const GuestCardOutcome out = GuestCard::issue(s, r);
    // A result of "0" is the only success. In that case the card number is printed; any other
    // result exits 1 even when the outcome itself is ok.
    if (out.result == QLatin1String("0"))
        c.out << "Card number: " << out.cardNo << Qt::endl;
    const int rc = c.report(out.outcome);
    return out.result == QLatin1String("0") ? rc : 1;
}

const CliRegistrar reg({QStringLiteral("issue"),
                        QStringLiteral("issue guest --building B --room R[,R...] (--nights N | --checkout T) --name N "
                                       "--id ID [--doors ..] [--subrooms ..] [--deadlock] [--elevator ..] "
                                       "[--duplicate | --replace CARDNO] [--normally-open]"),
                        true, true, guest});

}  // namespace
