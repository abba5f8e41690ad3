#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/outcome.h"
#include "setup/room_setup.h"

class Session;

// A group of the group tree with its member rooms.
struct GroupNode {
    QString name;  // stored name, e.g. Lobby(3)
    QStringList rooms;
};

// What the group tab holds when its save button is pressed.
struct SaveGroupRequest {
    QString building;   // ComboBox2
    QString name;       // ComboBox8: a new name, or a stored one such as Lobby(3)
    QStringList rooms;  // ListView_Group, in list order
};

struct SaveGroupReport {
    QString storedName;
    QString address;
    bool newGroup = false;
    QStringList added;           // rooms that became members
    QStringList alreadyMembers;  // picks that were members before
};

// Room groups: a group has one lock address from table "Group", and its name carries that address
// in parentheses. Names are unique across buildings by their part before "(".
namespace GroupSetup {

// The part of a stored group name before its first "(".
QString namePart(const QString &groupName);

// Turns the group tab's Temp markers back into False (choosing a building, closing the window).
void resetTempMarkers(Session &s);
// Rooms offered for grouping: the building's (or floor's) rooms not assigned to a group.
QList<RoomRow> offeredRooms(const Session &s, const QString &building, const QString &floor = {});
QList<GroupNode> tree(const Session &s, const QString &building);
// Names for the group-name chooser of a building.
QStringList groupNames(const Session &s, const QString &building);
// The building of a group (its first row), empty when the group is unknown.
QString groupBuilding(const Session &s, const QString &group);

// Stores the picks in the named group, creating it (with a free address) when the building does
// not have it yet.
Result<SaveGroupReport> saveGroup(Session &s, const SaveGroupRequest &req);

// Delete question: Msg27 followed by the group (and the room, when one is chosen).
Outcome deleteQuestion(const QString &group, const QString &room);
// Nothing chosen to delete: Msg40.
Outcome nothingChosen();
// Removes one room from a group, or (with an empty room) the whole group. Returns rows removed.
int deleteGroupRoom(Session &s, const QString &building, const QString &group, const QString &room);
int deleteGroup(Session &s, const QString &group);

}  // namespace GroupSetup
