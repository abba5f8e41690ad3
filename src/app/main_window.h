#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

#include "app/room_board.h"
#include "card/sim_card.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class DeskSimulator;
class RoomBoardWidget;
class GuestCardForm;
class Session;
class StatusPanel;

// The main window: menu, the logo, front-desk, empty and Bluetooth pages, the room board and the
// status bar with the encoder and the last card write.
//
// Hooks for the windows of other parts:
//  - each menu command has its slot (m1Click ... m14Click, m1601Click ...); it checks the
//    permission and opens its window;
//  - the guest card form lives in Panel2: setGuestForm(form) puts it there, the board's
//    double-click calls handRoomToGuestForm(building, room), checkOutTick() fires every ten
//    seconds and captionsSet() after every Set_MainForm_Caption;
//  - card writers report through setWriteStatus(picture, text);
//  - with the simulated encoder, the "Simulator" menu and the status-bar button SimCardButton put
//    card dumps on it (simulator() gives the service).
class TFmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFmMain(Session &s, QWidget *parent = nullptr);
    ~TFmMain() override;

    // Pages of PageControl1.
    enum Page { LogoPage = 0, FrontDeskPage = 1, EmptyPage = 2, BluetoothPage = 3 };
    void showPage(Page p);
    int currentPage() const;

    void Set_MainForm_Caption();
    void LoadBuilding();
    void Refresh_RoomSta(const QString &aBuildNm, const QString &aFloor);
    void ConnectToEncoder(bool aFirst);
    void Refresh_RoomBle();

    // The guest card form, placed on the front-desk page below the board.
    QWidget *guestFormHost() const;
    void setGuestForm(QWidget *form);
    // A double-click on the board hands the room to the guest form.
    void handRoomToGuestForm(const QString &building, const QString &room);

    // Status bar: picture EncoderState (1 connected, 2 not) with its text; picture WriteStatus
    // (4 success, 5 failure, 100 none) with its text. Both states live in the card station.
    void setEncoderStatus(int state, const QString &text);
    void setWriteStatus(int status, const QString &text);
    int encoderState() const;
    int writeStatus() const;

    // The simulated encoder's card handling; null with a real encoder.
    DeskSimulator *simulator() const { return m_sim.get(); }

    // What the board shows, for the guest form and tests.
    const RoomBoard::Board &board() const { return m_board; }
    bool showStatus() const { return m_showStatus; }

    QString R_BuildNm;
    QString R_FirstF;
    QString R_SecondF;
    QString R_ChangeStaRoomNo;
    QString str_bleLockID;

signals:
    void captionsSet();
    void checkOutTick();
    // btnClose of a re-login: the program is to end.
    void terminateRequested();

public slots:
    void m13Click();
    void m1Click();
    void m2Click();
    void m3Click();
    void m4Click();
    void m5Click();
    void m6Click();
    void m7Click();
    void m8Click();
    void m9Click();
    void m10Click();
    void m14Click();
    void m1601Click();
    void m1602Click();
    void m1604Click();
    void ChangRoomStaClick();
    void RefreshRoomStaTimer();
    void Timer1Timer();
    void Button1Click();
    void simPutCard();
    void simTakeCard();
    void simNewCard(SimCard::Type type);
    void simInitCard();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildMenu();
    void buildPages();
    void buildStatusBar();
    void buildGuestForm();
    void buildSimulator();
    void refreshSimState();
    void logoLayout();
    // Msg34 and false when the operator lacks the permission.
    bool permitted(const QString &flag);
    void ComboBox1Change(int tag);
    void chkRoomStaClick(bool checked);
    void boardCurrentChanged(int index);
    void boardClicked(int index);
    void boardDoubleClicked(int index);
    // Runs a command inside the guard.
    void command(const std::function<void()> &f);

    Session &m_s;
    bool m_shownOnce = false;
    bool m_forceClose = false;
    bool m_showStatus = true;
    QString m_guestKindName;
    std::unique_ptr<DeskSimulator> m_sim;
    RoomBoard::Board m_board;

    QMenu *m15 = nullptr;
    QMenu *m16 = nullptr;
    QStackedWidget *PageControl1 = nullptr;
    QFrame *logo_sys = nullptr;
    QLabel *comment_sys = nullptr;
    QLabel *CompanyLogo = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QCheckBox *chkRoomSta = nullptr;
    QLabel *LbRZ = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *Button1 = nullptr;
    QLineEdit *Edit5 = nullptr;
    RoomBoardWidget *Room_ListView = nullptr;
    QFrame *Panel2 = nullptr;
    QWidget *m_guestHost = nullptr;
    GuestCardForm *m_guestForm = nullptr;
    QLabel *Image_logo = nullptr;
    QListWidget *RoomBle_ListView = nullptr;
    QFrame *Panel4 = nullptr;
    QMenu *PopupMenu_ChangRoomSta = nullptr;
    QAction *ChangRoomSta = nullptr;
    StatusPanel *m_panels[3] = {};
    QTimer *Timer1 = nullptr;
    QTimer *RefreshRoomSta = nullptr;
    QMenu *mSimulator = nullptr;
    QToolButton *SimCardButton = nullptr;
    QTimer *m_simSave = nullptr;
};
