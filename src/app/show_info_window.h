#pragma once

#include <QDialog>

#include "app/room_board.h"

class Session;

// Read-only view of a room's guest: room, type, guest name and identity, check-in and check-out.
class TfrmShowInfo : public QDialog {
    Q_OBJECT

public:
    TfrmShowInfo(const Session &s, const RoomBoard::RoomInfo &info, QWidget *parent = nullptr);
};
