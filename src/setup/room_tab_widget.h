#pragma once

#include <QList>
#include <QWidget>

#include "setup/room_setup.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class Session;

// The room tab of the settings window: adds rooms (and with them buildings and floors), deletes a
// room, a floor or a building, and shows the rooms of a building.
class RoomTab : public QWidget {
    Q_OBJECT

public:
    RoomTab(Session &s, QWidget *parent = nullptr);

    // Fills the choosers and the grid, as the window opens.
    void load();
    void reloadRoomTypes();
    // Whether the grid shows rooms (the main window then reloads its building chooser).
    bool hasRooms() const;

signals:
    // Buildings were added or deleted; the other building choosers reload.
    void buildingsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadBuildings();
    void applyBuildingFilter();
    void applyFloorFilter();
    void showRooms(const QList<RoomRow> &rows);
    void roomClicked(int row);
    void addClicked();
    void saveClicked();
    void deleteRoomClicked();
    void deleteFloorClicked();
    void floorFromNumberClicked();
    void subroomClicked(const QString &letter);
    void clearSubroomButtons();
    bool adding() const;
    // The checks made while a field is left during adding.
    void leaving(QWidget *field);
    void refocus(QWidget *field);
    void modifyRoomTypes();

    Session &m_s;
    QComboBox *ComboBox5, *ComboBox1, *ComboBox6, *ComboBox7;
    QLineEdit *Edit20, *Edit2, *Edit3, *edtBuildingInHardset;
    QCheckBox *CheckBox10;
    QPushButton *btnModifyRoom, *bitbtn8, *bitbtn9, *bitbtn10;
    QGroupBox *GroupBox1;
    QList<QRadioButton *> m_subroomButtons;
    QTableWidget *DBGrid_Room;
    QAction *DelRoomNo;

    QList<RoomRow> m_rows;      // what the grid shows
    QString m_selectedId;       // id of the room last clicked
    QString m_subroomLetter;    // letter of that room, or of the button last clicked
    bool m_refocusing = false;  // a failed check is moving the focus back
};
