/*
 * Implements the setup command, which edits buildings, floors, rooms, groups, room types,
 * operators and permissions from the command line. setup reads the subcommand from the first
 * argument. first-operator runs at once, while every other subcommand first needs a logged-in
 * operator holding F1 and is then found in a name-to-handler table. Handlers check required
 * options with need, call the RoomSetup, GroupSetup, RoomTypes, OperatorSetup and PermissionSetup
 * routines, and print tab-separated lists or short lines. kUsage serves both as the help text and
 * as the usage error.
 */
#include <QSqlQuery>

#include "app/first_operator.h"
#include "app/session.h"
#include "cli/cli.h"
#include "setup/group_setup.h"
#include "setup/operator_setup.h"
#include "setup/room_setup.h"

namespace {

// main's help list puts two spaces before the first line, so the later lines start with two spaces
// to line up with it.
const QString kUsage = QStringLiteral(
    "setup first-operator --id ID --name NAME --password PW  — the first operator of an empty database, with "
    "every permission\n"
    "  setup add-rooms --building NAME --from NUM [--to NUM] --type TYPE [--floor NAME] [--subroom A|B|C|D]\n"
    "  setup list [buildings|floors|rooms|groups|room-types|operators] [--building NAME]\n"
    "  setup delete --building NAME [--floor NAME | --room NUM]  — a room, a floor or a whole building\n"
    "  setup add-group --building NAME --name NAME --rooms 101,102,...\n"
    "  setup delete-group --name GROUP [--building NAME --room NUM]\n"
    "  setup room-type add TYPE | rename OLD NEW | delete TYPE\n"
    "  setup operator add --id ID --name NAME [--code CODE] --password PW\n"
    "  setup operator edit --id ID [--name NAME] [--code CODE] [--password PW]  — unnamed fields are kept\n"
    "  setup operator delete --id ID\n"
    "  setup permissions --operator ID --grant F1,F3,... | --all  — the operator's flags become exactly these\n"
    "  (all but first-operator need the global --operator/--password of an operator holding F1)");

int usageError(CliContext &c) { return c.fail(QStringLiteral("usage: ") + kUsage); }

// Options that must be given; prints which one is missing.
bool need(CliContext &c, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        const QString name = QString::fromLatin1(n);
        // Names are checked in order. The first one that is absent, last on the line, or blank
        // after trimming stops the check, so only one missing option is named per run.
        if (c.option(name).trimmed().isEmpty()) {
            c.fail(QStringLiteral("missing %1").arg(name));
            return false;
        }
    }
    return true;
}

int firstOperator(CliContext &c)
{
    // The name is not required; it is passed as given, and is empty when absent.
    if (!need(c, {"--id", "--password"}))
        return 1;
    // This one password fills both of the last two fields of the request.
    const QString pw = c.option(QStringLiteral("--password"));
    // The same first start as the login window: refused once any operator exists.
    return c.report(FirstOperator::create(
        c.session->dm, {c.option(QStringLiteral("--id")), c.option(QStringLiteral("--name")), pw, pw}));
}

int addRooms(CliContext &c)
{
    Session &s = *c.session;
    if (!need(c, {"--building", "--from", "--type"}))
        return 1;
    AddRoomsRequest req;
    req.building = c.option(QStringLiteral("--building"));
    req.first = c.option(QStringLiteral("--from"));
    req.last = c.option(QStringLiteral("--to"));
    req.roomType = c.option(QStringLiteral("--type"));
    // floorFromNumber and subroomShown follow whether the option is present, not its value, so
    // "--floor" with an empty value still turns floorFromNumber off.
    req.floorFromNumber = !c.flag(QStringLiteral("--floor"));
    req.floor = c.option(QStringLiteral("--floor"));
    req.subroomShown = c.flag(QStringLiteral("--subroom"));
    req.subroom = c.option(QStringLiteral("--subroom"));
    // The window offers the types from a list only.
    const QStringList types = RoomSetup::roomTypeChoices(s);
    // The type is compared after trimming, but req.roomType is passed on untrimmed.
    if (!types.contains(req.roomType.trimmed()))
        return c.fail(QStringLiteral("unknown room type \"%1\"; the types are: %2")
                          .arg(req.roomType, types.join(QStringLiteral(", "))));
    const Result<AddRoomsReport> r = RoomSetup::addRooms(s, req);
    if (!r)
        return c.report(r.failure());
    // The stored and skipped lists are printed before the notice, so a run with a notice still
    // shows what it stored; an empty list prints as a dash.
    c.out << "building " << req.building.trimmed() << ", floor " << r->floor << Qt::endl;
    c.out << "stored: " << (r->stored.isEmpty() ? QStringLiteral("-") : r->stored.join(QLatin1Char(' '))) << Qt::endl;
    c.out << "skipped: " << (r->skipped.isEmpty() ? QStringLiteral("-") : r->skipped.join(QLatin1Char(' ')))
          << Qt::endl;
    // A notice that is not ok is printed after the lists and makes the exit code 1.
    if (!r->notice.ok)
        return c.report(r->notice);
    return 0;
}

int list(CliContext &c)
{
    Session &s = *c.session;
    // The list kind is the second argument unless that is missing or begins with --, so "setup
    // list --building A" lists the rooms of A.
    const QString what =
        c.args.size() > 1 && !c.args.at(1).startsWith(QLatin1String("--")) ? c.args.at(1) : QStringLiteral("rooms");
    const QString only = c.option(QStringLiteral("--building"));
    // --building narrows floors and groups to one building. The buildings list ignores it and
    // always prints every building with its address.
    const QStringList buildings = only.isEmpty() ? RoomSetup::buildings(s) : QStringList{only};
    if (what == QLatin1String("buildings")) {
        for (const QString &b : RoomSetup::buildings(s))
            c.out << b << '\t' << RoomSetup::buildingAddress(s, b) << Qt::endl;
    } else if (what == QLatin1String("floors")) {
        for (const QString &b : buildings)
            for (const QString &f : RoomSetup::floors(s, b))
                c.out << b << '\t' << f << '\t'
                      << s.dm.lookup(
                             QStringLiteral("SELECT floor_addr FROM floor WHERE building_name=? AND floor_name=?"),
                             {b, f}, QStringLiteral("floor_addr"))
                      << Qt::endl;
    } else if (what == QLatin1String("rooms")) {
        // With no building named, rooms whose building row is missing are listed too.
        for (const RoomRow &r : RoomSetup::rooms(s, only))
            c.out << r.building << '\t' << r.floor << '\t' << r.room << '\t' << r.subroom << '\t' << r.roomAddr << '\t'
                  << r.roomType << Qt::endl;
    } else if (what == QLatin1String("groups")) {
        for (const QString &b : buildings)
            for (const GroupNode &g : GroupSetup::tree(s, b))
                c.out << b << '\t' << g.name << '\t' << g.rooms.join(QLatin1Char(',')) << Qt::endl;
    } else if (what == QLatin1String("room-types")) {
        for (const QString &t : RoomSetup::roomTypeChoices(s))
            c.out << t << Qt::endl;
    } else if (what == QLatin1String("operators")) {
        for (const OperatorRow &o : OperatorSetup::list(s)) {
            // What the permission tests grant this number, not the row the editor shows for the
            // name: an operator sharing a name with an earlier one holds nothing.
            QStringList held;
            // Flags F1 up to kFlagCount are tested one by one against the operator's number.
            for (int i = 1; i <= PermissionSetup::kFlagCount; ++i)
                if (s.dm.Get_permissionFS(o.id, QStringLiteral("F%1").arg(i)))
                    held << QStringLiteral("F%1").arg(i);
            c.out << o.id << '\t' << o.name << '\t' << o.code << '\t' << held.join(QLatin1Char(',')) << Qt::endl;
        }
    } else {
        return usageError(c);
    }
    return 0;
}

int deleteLocation(CliContext &c)
{
    Session &s = *c.session;
    if (!need(c, {"--building"}))
        return 1;
    const QString building = c.option(QStringLiteral("--building")).trimmed();
    // --room outranks --floor, and with neither the whole building is deleted.
    if (c.flag(QStringLiteral("--room"))) {
        const QString room = c.option(QStringLiteral("--room")).trimmed();
        int n = 0;
        // Every row of the building with that room number is deleted, and the counts returned by
        // deleteRoom are summed; zero means no such room.
        for (const RoomRow &r : RoomSetup::rooms(s, building))
            if (r.room == room)
                n += RoomSetup::deleteRoom(s, r.id);
        if (n == 0)
            return c.report(
                Outcome::warning(QStringLiteral("RoomUnknown"), QStringLiteral("Extra")).withArgs({room, building}));
        c.out << "deleted room " << room << Qt::endl;
    } else if (c.flag(QStringLiteral("--floor"))) {
        // deleteFloor tells whether the building went too, and the message then says so.
        const bool buildingGone = RoomSetup::deleteFloor(s, building, c.option(QStringLiteral("--floor")).trimmed());
        c.out << "deleted floor " << c.option(QStringLiteral("--floor")).trimmed()
              << (buildingGone ? " and its building, which has no floor left" : "") << Qt::endl;
    } else {
        RoomSetup::deleteBuilding(s, building);
        c.out << "deleted building " << building << Qt::endl;
    }
    return 0;
}

int addGroup(CliContext &c)
{
    Session &s = *c.session;
    if (!need(c, {"--building", "--name", "--rooms"}))
        return 1;
    SaveGroupRequest req;
    req.building = c.option(QStringLiteral("--building")).trimmed();
    req.name = c.option(QStringLiteral("--name"));
    // Each room is trimmed, must exist in the building, and is kept only once; the first unknown
    // room stops the run before saveGroup is called.
    for (const QString &r : c.option(QStringLiteral("--rooms")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString room = r.trimmed();
        // The window offers only rooms of the building.
        if (!s.dm.roomExists(req.building, room))
            return c.report(Outcome::warning(QStringLiteral("RoomUnknown"), QStringLiteral("Extra"))
                                .withArgs({room, req.building}));
        if (!req.rooms.contains(room))
            req.rooms << room;
    }
    const Result<SaveGroupReport> r = GroupSetup::saveGroup(s, req);
    if (!r)
        return c.report(r.failure());
    // The stored name and address come from saveGroup. Rooms that were already members are listed
    // separately, and only when there are any.
    c.out << "group " << r->storedName << " (address " << r->address << ")" << Qt::endl;
    c.out << "added: " << (r->added.isEmpty() ? QStringLiteral("-") : r->added.join(QLatin1Char(' '))) << Qt::endl;
    if (!r->alreadyMembers.isEmpty())
        c.out << "already members: " << r->alreadyMembers.join(QLatin1Char(' ')) << Qt::endl;
    return 0;
}

int deleteGroup(CliContext &c)
{
    Session &s = *c.session;
    if (!need(c, {"--name"}))
        return 1;
    const QString group = c.option(QStringLiteral("--name")).trimmed();
    const QString room = c.option(QStringLiteral("--room")).trimmed();
    // Without --room the whole group is deleted. With it, only that room's group row in the
    // --building building goes; an absent --building passes an empty name.
    const int n = room.isEmpty()
                      ? GroupSetup::deleteGroup(s, group)
                      : GroupSetup::deleteGroupRoom(s, c.option(QStringLiteral("--building")).trimmed(), group, room);
    // A count of zero, meaning nothing was deleted, gives GroupSetup's nothing-chosen outcome.
    if (n == 0)
        return c.report(GroupSetup::nothingChosen());
    c.out << "deleted " << n << " group row(s)" << Qt::endl;
    return 0;
}

int roomType(CliContext &c)
{
    Session &s = *c.session;
    const QString verb = c.args.value(1);
    bool changed = false;
    // The argument count must fit the verb exactly: "room-type rename Single Double" has four
    // words, while the add and delete forms have three.
    if (verb == QLatin1String("add") && c.args.size() == 3)
        changed = RoomTypes::add(s, c.args.at(2));
    else if (verb == QLatin1String("rename") && c.args.size() == 4)
        changed = RoomTypes::rename(s, c.args.at(2), c.args.at(3));
    else if (verb == QLatin1String("delete") && c.args.size() == 3)
        changed = RoomTypes::remove(s, c.args.at(2));
    else
        return usageError(c);
    // The RoomTypes calls return false for any refusal, so one message covers every case; after a
    // change the whole type list is printed.
    if (!changed)
        return c.fail(QStringLiteral("nothing changed: the type is empty, already listed or not found"));
    c.out << RoomTypes::list(s).join(QLatin1Char('\n')) << Qt::endl;
    return 0;
}

int operatorCommand(CliContext &c)
{
    Session &s = *c.session;
    const QString verb = c.args.value(1);
    // --id is checked before the verb, so a bad verb without --id reports the missing option
    // rather than the usage.
    if (!need(c, {"--id"}))
        return 1;
    const QString id = c.option(QStringLiteral("--id")).trimmed();
    if (verb == QLatin1String("add")) {
        if (!need(c, {"--name", "--password"}))
            return 1;
        return c.report(
            OperatorSetup::save(s, {OperatorEditMode::Add, id, c.option(QStringLiteral("--name")),
                                    c.option(QStringLiteral("--code")), c.option(QStringLiteral("--password"))}));
    }
    if (verb == QLatin1String("edit") || verb == QLatin1String("delete")) {
        const QList<OperatorRow> all = OperatorSetup::list(s);
        // edit and delete first look the trimmed --id up among the listed operators, comparing
        // exactly.
        const auto it = std::find_if(all.begin(), all.end(), [&](const OperatorRow &o) { return o.id == id; });
        if (it == all.end())
            return c.fail(QStringLiteral("no operator %1").arg(id));
        if (verb == QLatin1String("delete")) {
            OperatorSetup::remove(s, id);
            c.out << "deleted operator " << id << Qt::endl;
            return 0;
        }
        // Name and code fall back to the stored values when absent; the password is passed as
        // given, which is empty when absent.
        return c.report(OperatorSetup::save(
            s, {OperatorEditMode::Edit, id, c.option(QStringLiteral("--name"), it->name),
                c.option(QStringLiteral("--code"), it->code), c.option(QStringLiteral("--password"))}));
    }
    return usageError(c);
}

int permissions(CliContext &c)
{
    Session &s = *c.session;
    if (!need(c, {"--operator"}))
        return 1;
    const QString id = c.option(QStringLiteral("--operator")).trimmed();
    // The flags are value-initialised, so every flag not named stays false and the stored set
    // becomes exactly the flags given.
    PermissionSetup::Flags flags{};
    // --all outranks --grant; with neither, the usage is printed.
    if (c.flag(QStringLiteral("--all"))) {
        flags.fill(true);
    } else if (c.flag(QStringLiteral("--grant"))) {
        for (const QString &f : c.option(QStringLiteral("--grant")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString flag = f.trimmed().toUpper();
            // Both the letter and the number must parse: "f3" becomes F3 and sets flags[2], while
            // "F" and "F3x" fail toInt and are refused.
            bool ok = flag.startsWith(QLatin1Char('F'));
            const int n = ok ? flag.mid(1).toInt(&ok) : 0;
            if (!ok || n < 1 || n > PermissionSetup::kFlagCount)
                return c.fail(QStringLiteral("unknown permission \"%1\": use F1 to F14").arg(f));
            flags[size_t(n - 1)] = true;
        }
    } else {
        return usageError(c);
    }
    // The permission row is saved under the operator's name, looked up here, and save returns the
    // number of the operator the row was stored under.
    const QString name = s.dm.lookup(QStringLiteral("SELECT staff_name FROM staff WHERE staff_ID=?"), {id},
                                     QStringLiteral("staff_name"));
    if (!OperatorSetup::exists(s, id))
        return c.fail(QStringLiteral("no operator %1").arg(id));
    const Result<QString> r = PermissionSetup::save(s, name, flags);
    if (!r)
        return c.report(r.failure());
    QStringList held;
    // Lists the saved flags back in order, numbered from F1.
    for (int i = 0; i < PermissionSetup::kFlagCount; ++i)
        if (flags[size_t(i)])
            held << QStringLiteral("F%1").arg(i + 1);
    c.out << "permissions of " << name << " stored under operator " << r.value() << ": "
          << (held.isEmpty() ? QStringLiteral("-") : held.join(QLatin1Char(','))) << Qt::endl;
    // Operators sharing a name share the row of the first of them; the others hold nothing.
    if (r.value() != id)
        c.err << "operator " << id << " shares the name with operator " << r.value()
              << " and holds no permission of its own" << Qt::endl;
    return 0;
}

int setup(CliContext &c)
{
    const QString sub = c.args.value(0);
    if (sub == QLatin1String("first-operator"))
        return firstOperator(c);
    using Handler = int (*)(CliContext &);
    const QList<QPair<QString, Handler>> handlers = {
        {QStringLiteral("add-rooms"), addRooms},       {QStringLiteral("list"), list},
        {QStringLiteral("delete"), deleteLocation},    {QStringLiteral("add-group"), addGroup},
        {QStringLiteral("delete-group"), deleteGroup}, {QStringLiteral("room-type"), roomType},
        {QStringLiteral("operator"), operatorCommand}, {QStringLiteral("permissions"), permissions},
    };
    // A linear search by name; first-operator is handled before it, so that subcommand needs no
    // login.
    for (const auto &[name, handler] : handlers) {
        if (name != sub)
            continue;
        // Like the settings window: a logged-in operator holding F1.
        if (c.session->OperatorID.isEmpty())
            return c.fail(QStringLiteral("this command needs --operator and --password before \"setup\""));
        // An empty OperatorID means main logged nobody in, so the message above asks for the
        // global options; a login without F1 is reported through the permission outcome.
        if (Outcome o = c.session->permission(QStringLiteral("F1")); !o.ok)
            return c.report(o);
        return handler(c);
    }
    return usageError(c);
}

// Registered as needing a session but no operator, because first-operator has to run before any
// operator exists; the other subcommands test the login themselves.
const CliRegistrar reg({QStringLiteral("setup"), kUsage, true, false, setup});

}  // namespace
