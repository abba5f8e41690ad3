#pragma once

#include <QWidget>
#include <functional>

#include "issue/guest_card.h"
#include "issue/guest_form.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class Session;

// The guest card form of the front-desk page. It reads its controls into a GuestCardRequest and
// hands it to GuestCard::issue; the rules live there and in GuestForm.
class GuestCardForm : public QWidget {
    Q_OBJECT

public:
    // What the main window lends the form: the board's building and floor, a board refresh, and
    // the write-status panel of the status bar.
    struct Host {
        std::function<QString()> building;
        std::function<QString()> floor;
        std::function<void(const QString &building, const QString &floor)> refreshBoard;
        std::function<void(int status, const QString &text)> writeStatus;
    };

    GuestCardForm(Session &s, Host host, QWidget *parent = nullptr);

    // Captions of the current language and what the operator's permissions show.
    void setCaptions();
    // A double-click on the board: the room goes into the room list.
    void addRoomFromBoard(const QString &room);
    // Every ten seconds: the check-out date follows the nights.
    void Timer1Timer();
    // When the main window is shown: the preset check-out time.
    void loadCheckOutTime();

    GuestCardRequest request(GuestCommand command) const;

private:
    void BitBtn1Click();
    void SBDuplicateClick();
    void SBNewCardClick();
    void BtnCRClick();
    void SBNewCard1Click();
    void BitBtn3Click();
    void Edit1Change();
    void Edit2Change();
    void DateTimePicker1Change();
    void CheckBox12Click();
    void issue(GuestCommand command);
    void pickLostCard(const QString &kind);

    Session &m_s;
    Host m_host;
    QString R_FirstF;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QCheckBox *CheckBox12, *CheckBox9, *ChkFS, *ChkCK;
    QDateEdit *DateTimePicker1;
    QTimeEdit *DateTimePicker2;
    QGroupBox *GroupBox1, *GroupBox4, *SubRoomGroup;
    QList<QCheckBox *> m_doors;
    QList<QCheckBox *> m_subRooms;
    QList<QCheckBox *> m_options;
    QPushButton *BitBtn1, *SBDuplicate, *SBNewCard, *BitBtn3, *BtnCR, *SBNewCard1;
    QLabel *m_result;
    bool m_settingDate = false;
};
