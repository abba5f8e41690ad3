#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class Session;

// The parameter tab: hotel name, date pattern, check-out time and database file, each written to
// the settings file as soon as it changes.
class ParameterTab : public QWidget {
    Q_OBJECT

public:
    ParameterTab(Session &s, QWidget *parent = nullptr);
    void load();

private:
    void chooseDatabase();

    Session &m_s;
    QLineEdit *Edit16, *Edit17, *Edit18, *Edit19;
    QToolButton *SpeedButton5;
};

// The public-door tab: names 2 to 7 of the guest card's public doors, kept in the current
// language's catalogue.
class DoorNameTab : public QWidget {
    Q_OBJECT

public:
    DoorNameTab(Session &s, QWidget *parent = nullptr);
    // Rebuilt whenever the tab becomes the active page.
    void rebuild();

private:
    void entrySelected();
    void editClicked();
    void saveClicked();

    Session &m_s;
    QListWidget *ListView_VipAccess;
    QLineEdit *Edit4;
    QPushButton *bitbtn6, *bitbtn10_1;
    int m_number = 0;
};
