#pragma once

#include <QDialog>

class QTableWidget;
class Session;

// The building picker: a click on a building makes it the session's current building and closes.
class TFmShowBuilding : public QDialog {
    Q_OBJECT

public:
    TFmShowBuilding(Session &s, QWidget *parent = nullptr);

private:
    Session &m_s;
    QTableWidget *DBGrid1;
};
