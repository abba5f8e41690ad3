#pragma once

#include <QDialog>

class GroupTab;
class OperatorTab;
class ParameterTab;
class DoorNameTab;
class PermissionTab;
class QPushButton;
class QTabWidget;
class RoomTab;
class Session;

// The settings window: rooms, public-door names, groups, operators, parameters and permissions on
// six tabs. Opened modally from the main menu by an operator holding F1:
//     TFmSystemSet w(session, this);
//     w.exec();
//     if (w.hasRooms()) LoadBuilding();
class TFmSystemSet : public QDialog {
    Q_OBJECT

public:
    TFmSystemSet(Session &s, QWidget *parent = nullptr);
    ~TFmSystemSet() override;

    // Whether the room grid shows rooms: the main window then reloads its building chooser.
    bool hasRooms() const;

protected:
    void done(int result) override;

private:
    Session &m_s;
    QTabWidget *PageControl1;
    RoomTab *m_rooms;
    DoorNameTab *m_doors;
    GroupTab *m_groups;
    OperatorTab *m_operators;
    ParameterTab *m_parameters;
    PermissionTab *m_permissions;
    QPushButton *bitbtn2;
    bool m_closed = false;
};
