/*
 * Main window of the desk. It builds the menu bar, a stack of four pages (logo, front desk with
 * room board and guest form, an empty page, the lock list), a three-panel status bar, the
 * simulator and the guest form, then wires signals to handlers. Most handlers run through
 * command(), which wraps them in ui::guarded. The building and floor combos feed
 * Refresh_RoomSta(), which fills m_board, the board widget and the summary label. Timer1 forwards
 * checkOutTick every 10 s, and RefreshRoomSta lets the database expire guest cards every 5 min.
 * The chosen building persists in settings as DefBuildNm.
 */
#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/desk_simulator.h"
#include "app/room_board_widget.h"
#include "app/session.h"
#include "app/show_info_window.h"
#include "app/status_panel_widget.h"
#include "issue/guest_card_widget.h"
#include "ui/captions.h"
#include "ui/hint.h"
#include "ui/named.h"
#include "ui/pictures.h"

namespace {

using ui::named;

// Each row holds an object name, a catalogue section and a key. m16 and its entries read the keys
// m15, m1501, m1502 and m1504.
const ui::Caption kCaptions[] = {
    {"m13", "Menu", "m13"},
    {"m1", "Menu", "m1"},
    {"m2", "Menu", "m2"},
    {"m3", "Menu", "m3"},
    {"m4", "Menu", "m4"},
    {"m5", "Menu", "m5"},
    {"m6", "Menu", "m6"},
    {"m7", "Menu", "m7"},
    {"m8", "Menu", "m8"},
    {"m9", "Menu", "m9"},
    {"m10", "Menu", "m10"},
    {"m14", "Menu", "m14"},
    {"m16", "Menu", "m15"},
    {"m1601", "Menu", "m1501"},
    {"m1602", "Menu", "m1502"},
    {"m1604", "Menu", "m1504"},
    {"ChangRoomSta", "label", "lb45"},
    {"chkRoomSta", "CheckBox", "RoomStaSet"},
    {"BitBtn2", "bitbtn", "Close"},
    {"comment_sys", "System", "comment"},
    {"mSimulator", "Simulator", "Menu"},
    {"mSimPut", "Simulator", "PutCard"},
    {"mSimTake", "Simulator", "TakeCard"},
    {"mSimNew", "Simulator", "NewCard"},
    {"mSimCardType", "Simulator", "CardType"},
    {"mSimNew1K", "Simulator", "Classic1K"},
    {"mSimNew4K", "Simulator", "Classic4K"},
    {"mSimNewUL", "Simulator", "Ultralight"},
    {"mSimInit", "Simulator", "InitCard"},
};

}  // namespace

// Each command runs inside ui::guarded, which reports its errors against this window.
void TFmMain::command(const std::function<void()> &f) { ui::guarded(this, f); }

TFmMain::TFmMain(Session &s, QWidget *parent) : QMainWindow(parent), m_s(s)
{
    setObjectName(QStringLiteral("TFmMain"));
    setWindowIcon(QIcon(ui::pictures::roomState(0, 64)));
    // Order matters: buildGuestForm() needs m_guestHost from buildPages(), and its write-status
    // callback uses m_panels from buildStatusBar().
    buildMenu();
    buildPages();
    buildStatusBar();
    buildSimulator();
    buildGuestForm();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 10 000 ms: each timeout only emits checkOutTick for the guest form.
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TFmMain::Timer1Timer);
    RefreshRoomSta = new QTimer(this);
    RefreshRoomSta->setObjectName(QStringLiteral("RefreshRoomSta"));
    // 300 000 ms, that is every five minutes.
    RefreshRoomSta->setInterval(300000);
    connect(RefreshRoomSta, &QTimer::timeout, this, &TFmMain::RefreshRoomStaTimer);

    // Creation: logo page first, the board of the building shown last time.
    showPage(LogoPage);
    R_BuildNm.clear();
    // Any stored value other than "0" shows status, an unset one included.
    m_showStatus = m_s.settings.value(QStringLiteral("ShowStatus")) != QLatin1String("0");
    LoadBuilding();
    // The board is loaded only when a default building is stored; otherwise it stays empty until a
    // building is chosen.
    R_BuildNm = m_s.settings.value(QStringLiteral("DefBuildNm"));
    if (!R_BuildNm.isEmpty()) {
        ComboBox1->setCurrentIndex(ComboBox1->findText(R_BuildNm));
        Refresh_RoomSta(R_BuildNm, {});
    }
    m_s.issue.ReplaceFlag = QStringLiteral("00");
    // 100 is the write status that setWriteStatus() shows as panel state -1.
    m_s.station().WriteStatus = 100;
    m_s.dm.SetAuthCard_Code();
    // Guest rows of the register carry the kind name of the language they were issued in; the
    // sweep expires those of the language current when the window opened (and of the one now).
    m_guestKindName = m_s.text(QStringLiteral("Cardtype"), QStringLiteral("P7"));

    // The timers start only after the board, the flags and the kind name are set up.
    Timer1->start();
    RefreshRoomSta->start();
}

TFmMain::~TFmMain()
{
    // What the last commands wrote to the simulated card goes back to its file.
    if (m_sim)
        m_sim->save();
}

// --- construction -------------------------------------------------------------------------------

void TFmMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Returns the action so a caller can adjust it, as m14 does by hiding it.
    const auto item = [this, bar](const char *name, void (TFmMain::*slot)()) {
        QAction *a = bar->addAction(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item("m13", &TFmMain::m13Click);
    item("m1", &TFmMain::m1Click);
    item("m2", &TFmMain::m2Click);
    item("m3", &TFmMain::m3Click);
    item("m4", &TFmMain::m4Click);
    item("m5", &TFmMain::m5Click);
    item("m6", &TFmMain::m6Click);
    item("m7", &TFmMain::m7Click);
    item("m8", &TFmMain::m8Click);
    item("m9", &TFmMain::m9Click);
    item("m14", &TFmMain::m14Click)->setVisible(false);

    // The m16 submenu opens only for operators holding F12; the test runs each time it is about to
    // show.
    m16 = new QMenu(this);
    m16->setObjectName(QStringLiteral("m16"));
    bar->addMenu(m16);
    const auto sub = [this](const char *name, void (TFmMain::*slot)()) {
        QAction *a = m16->addAction(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    sub("m1601", &TFmMain::m1601Click);
    sub("m1602", &TFmMain::m1602Click);
    sub("m1604", &TFmMain::m1604Click);
    connect(m16, &QMenu::aboutToShow, this, [this] {
        // The test reads the database, so it runs guarded like every command.
        bool allowed = false;
        // If the test itself failed, the menu is hidden on the next pass of the event loop, after
        // it has finished opening.
        if (!ui::guarded(this, [&] { allowed = m_s.hasPermission(QStringLiteral("F12")); }))
            QTimer::singleShot(0, m16, &QMenu::hide);
        else if (!allowed)
            // Refused: close the menu first, then say why.
            QTimer::singleShot(0, this, [this] {
                m16->hide();
                command([this] { permitted(QStringLiteral("F12")); });
            });
    });

    // Added after m16, so m10 sits last on the bar.
    item("m10", &TFmMain::m10Click);

    // A menu kept for completeness whose entries open nothing; it is never shown.
    m15 = new QMenu(this);
    m15->setObjectName(QStringLiteral("m15"));
}

void TFmMain::buildPages()
{
    // Pages are added in order, so their indices are the values showPage() passes straight to
    // setCurrentIndex().
    PageControl1 = named<QStackedWidget>(this, "PageControl1");
    setCentralWidget(PageControl1);

    // Page 0: logo.
    auto *logoPage = named<QWidget>(PageControl1, "TabSheet1");
    logo_sys = named<QFrame>(logoPage, "logo_sys");
    logo_sys->setAutoFillBackground(true);
    logo_sys->setBackgroundRole(QPalette::Base);
    // The filter relays out the logo on resize and opens the front desk on a double click.
    logo_sys->installEventFilter(this);
    auto *logoLay = new QVBoxLayout(logoPage);
    logoLay->setContentsMargins(0, 0, 0, 0);
    logoLay->addWidget(logo_sys);
    CompanyLogo = named<QLabel>(logo_sys, "CompanyLogo");
    CompanyLogo->setAlignment(Qt::AlignCenter);
    CompanyLogo->installEventFilter(this);
    comment_sys = named<QLabel>(logo_sys, "comment_sys");
    comment_sys->setAlignment(Qt::AlignCenter);
    QFont cf = comment_sys->font();
    cf.setPointSize(cf.pointSize() + 6);
    comment_sys->setFont(cf);
    comment_sys->setStyleSheet(QStringLiteral("color: #2b3340"));
    PageControl1->addWidget(logoPage);

    // Page 1: front desk.
    auto *desk = named<QWidget>(PageControl1, "TabSheet2");
    ComboBox1 = named<QComboBox>(desk, "ComboBox1");
    // The tag matches the number each combo's handler passes to ComboBox1Change(): 1 for building,
    // 2 for floor.
    ComboBox1->setProperty("tag", 1);
    ComboBox1->setMinimumWidth(160);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2 = named<QComboBox>(desk, "ComboBox2");
    ComboBox2->setProperty("tag", 2);
    ComboBox2->setMinimumWidth(120);
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    chkRoomSta = named<QCheckBox>(desk, "chkRoomSta");
    LbRZ = named<QLabel>(desk, "LbRZ");
    QFont sf = LbRZ->font();
    sf.setBold(true);
    LbRZ->setFont(sf);
    BitBtn2 = named<QPushButton>(desk, "BitBtn2");
    Button1 = named<QPushButton>(desk, "Button1");
    Button1->setText(QStringLiteral("Button1"));
    // Button1 and Edit5 are hidden; Button1Click() shows the card serial in Edit5.
    Button1->hide();
    Edit5 = named<QLineEdit>(desk, "Edit5");
    Edit5->hide();
    // activated fires only on user choice, so the combos refilled in code trigger no reload.
    connect(ComboBox1, &QComboBox::activated, this, [this] { command([this] { ComboBox1Change(1); }); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { command([this] { ComboBox1Change(2); }); });
    connect(chkRoomSta, &QCheckBox::clicked, this, [this](bool on) { command([this, on] { chkRoomStaClick(on); }); });
    // Going back to the logo page is not guarded; it cannot fail.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { showPage(LogoPage); });
    connect(Button1, &QPushButton::clicked, this, &TFmMain::Button1Click);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(ComboBox1);
    top->addWidget(ComboBox2);
    top->addWidget(chkRoomSta);
    top->addSpacing(12);
    top->addWidget(LbRZ);
    top->addStretch(1);
    top->addWidget(Button1);
    top->addWidget(Edit5);
    top->addWidget(BitBtn2);

    Room_ListView = new RoomBoardWidget(desk);
    connect(Room_ListView, &RoomBoardWidget::currentChanged, this, &TFmMain::boardCurrentChanged);
    connect(Room_ListView, &RoomBoardWidget::itemClicked, this,
            [this](int i) { command([this, i] { boardClicked(i); }); });
    connect(Room_ListView, &RoomBoardWidget::itemDoubleClicked, this,
            [this](int i) { command([this, i] { boardDoubleClicked(i); }); });
    PopupMenu_ChangRoomSta = new QMenu(this);
    PopupMenu_ChangRoomSta->setObjectName(QStringLiteral("PopupMenu_ChangRoomSta"));
    ChangRoomSta = PopupMenu_ChangRoomSta->addAction(QStringLiteral("ChangRoomSta"));
    ChangRoomSta->setObjectName(QStringLiteral("ChangRoomSta"));
    // Disabled until the board reports a current item.
    ChangRoomSta->setEnabled(false);
    connect(ChangRoomSta, &QAction::triggered, this, &TFmMain::ChangRoomStaClick);
    connect(Room_ListView, &RoomBoardWidget::contextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu_ChangRoomSta->popup(at); });

    Panel2 = named<QFrame>(desk, "Panel2");
    Panel2->setFrameShape(QFrame::StyledPanel);
    // setGuestForm() adds the form to this host's layout.
    m_guestHost = named<QWidget>(Panel2, "GuestFormHost");
    auto *hostLay = new QVBoxLayout(m_guestHost);
    hostLay->setContentsMargins(0, 0, 0, 0);
    Image_logo = named<QLabel>(Panel2, "Image_logo");
    Image_logo->setAlignment(Qt::AlignTop | Qt::AlignRight);
    auto *panelLay = new QHBoxLayout(Panel2);
    panelLay->setContentsMargins(8, 8, 10, 8);
    panelLay->addWidget(m_guestHost, 1);
    panelLay->addWidget(Image_logo, 0, Qt::AlignTop);

    auto *split = named<QSplitter>(desk, "Splitter1");
    split->setOrientation(Qt::Vertical);
    split->addWidget(Room_ListView);
    split->addWidget(Panel2);
    // The board and the guest panel share the height 3 : 2.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);

    auto *deskLay = new QVBoxLayout(desk);
    deskLay->setContentsMargins(8, 8, 8, 4);
    deskLay->addLayout(top);
    deskLay->addWidget(split, 1);
    PageControl1->addWidget(desk);

    // Page 2: empty.
    PageControl1->addWidget(named<QWidget>(PageControl1, "TabSheet3"));

    // Page 3: Bluetooth locks.
    auto *ble = named<QWidget>(PageControl1, "TabSheet4");
    RoomBle_ListView = named<QListWidget>(ble, "RoomBle_ListView");
    RoomBle_ListView->setViewMode(QListView::IconMode);
    RoomBle_ListView->setResizeMode(QListView::Adjust);
    Panel4 = named<QFrame>(ble, "Panel4");
    Panel4->setMinimumWidth(180);
    // The layout is owned by Panel4; the panel holds no widgets.
    new QVBoxLayout(Panel4);
    auto *bleLay = new QHBoxLayout(ble);
    bleLay->addWidget(RoomBle_ListView, 1);
    bleLay->addWidget(Panel4);
    PageControl1->addWidget(ble);
}

void TFmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // Widths of 150, 350 and 150 pixels. Panel 1 shows the encoder state and panel 2 the write
    // status.
    m_panels[0] = new StatusPanel(StatusPanel::Style::Encoder, 150, bar);
    m_panels[1] = new StatusPanel(StatusPanel::Style::Encoder, 350, bar);
    m_panels[2] = new StatusPanel(StatusPanel::Style::Write, 150, bar);
    for (int i = 0; i < 3; ++i) {
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        bar->addWidget(m_panels[i]);
    }
}

// --- pages, captions, layout ---------------------------------------------------------------------

void TFmMain::showPage(Page p) { PageControl1->setCurrentIndex(p); }

int TFmMain::currentPage() const { return PageControl1->currentIndex(); }

QWidget *TFmMain::guestFormHost() const { return m_guestHost; }

// The host's layout must exist, and it is created in buildPages().
void TFmMain::setGuestForm(QWidget *form)
{
    form->setParent(m_guestHost);
    m_guestHost->layout()->addWidget(form);
}

// Re-applies everything that depends on the language or on the program folder. A logo.jpg there
// replaces the large logo and hides the small one; otherwise the built-in logo fills both.
// captionsSet is emitted last so the guest form re-captions after the window.
void TFmMain::Set_MainForm_Caption()
{
    setWindowTitle(m_s.text(QStringLiteral("System"), QStringLiteral("comment")));
    const QPixmap file = ui::pictures::fromFolder(m_s.settings.programFolder(), QStringLiteral("logo.jpg"));
    if (!file.isNull()) {
        CompanyLogo->setPixmap(file);
        Image_logo->hide();
    } else {
        CompanyLogo->setPixmap(ui::pictures::logo());
        Image_logo->setPixmap(ui::pictures::logo().scaled(150, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        Image_logo->show();
    }
    CompanyLogo->adjustSize();
    ui::applyCaptions(this, m_s, kCaptions);
    ComboBox2->setPlaceholderText(m_s.text(QStringLiteral("label"), QStringLiteral("lball")));
    // ShowStatus is re-read here, so the checkbox follows the stored setting.
    m_showStatus = m_s.settings.value(QStringLiteral("ShowStatus")) != QLatin1String("0");
    chkRoomSta->setChecked(m_showStatus);
    // The summary's words follow the language too.
    LbRZ->setText(RoomBoard::summary(m_s, m_board));
    const int state = encoderState();
    // Encoder state 1 shows Msg2, state 2 shows Msg3, and any other state shows no text.
    setEncoderStatus(state, state == 1   ? m_s.msg(QStringLiteral("Msg2"))
                            : state == 2 ? m_s.msg(QStringLiteral("Msg3"))
                                         : QString());
    refreshSimState();
    logoLayout();
    emit captionsSet();
}

void TFmMain::logoLayout()
{
    // Puts the logo 300 to the left of and 200 above the centre: a 1000 x 700 area gives left 200,
    // top 150. The comment goes 8 below the logo, never above y 0.
    const int top = qRound(logo_sys->height() / 2.0) - 200;
    const int left = qRound(logo_sys->width() / 2.0) - 300;
    CompanyLogo->move(left, top);
    comment_sys->setGeometry(0, qMax(0, top + CompanyLogo->height() + 8), logo_sys->width(),
                             comment_sys->sizeHint().height() + 8);
}

void TFmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Only the first show loads the check-out time, sets captions and connects the encoder.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    command([this] {
        m_guestForm->loadCheckOutTime();
        Set_MainForm_Caption();
        // true marks this as the first connection attempt.
        ConnectToEncoder(true);
    });
}

void TFmMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    logoLayout();
}

bool TFmMain::eventFilter(QObject *o, QEvent *e)
{
    // A double click on the logo or its frame opens the front desk and is consumed.
    if (o == logo_sys && e->type() == QEvent::Resize)
        logoLayout();
    if ((o == logo_sys || o == CompanyLogo) && e->type() == QEvent::MouseButtonDblClick) {
        showPage(FrontDeskPage);
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void TFmMain::closeEvent(QCloseEvent *e)
{
    // Unless m_forceClose is set, the operator must confirm Msg41; if the question itself fails,
    // ok stays false and the close is ignored.
    if (!m_forceClose) {
        bool ok = false;
        command([&] { ok = ui::Hint::ask(m_s, QStringLiteral("Msg41"), this); });
        if (!ok) {
            e->ignore();
            return;
        }
    }
    // Timers stop so no tick arrives while the window closes.
    Timer1->stop();
    RefreshRoomSta->stop();
    e->accept();
}

// --- the board -----------------------------------------------------------------------------------

void TFmMain::LoadBuilding()
{
    {
        // Combo signals are blocked while the lists are refilled. The inner scope ends before the
        // floor list is built from the building now selected.
        const QSignalBlocker b1(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItems(m_s.dm.buildingNames());
        // If DefBuildNm is not in the list, nothing is selected and the floors are loaded for an
        // empty building name.
        ComboBox1->setCurrentIndex(ComboBox1->findText(m_s.settings.value(QStringLiteral("DefBuildNm"))));
    }
    const QSignalBlocker b2(ComboBox2);
    ComboBox2->clear();
    ComboBox2->addItems(m_s.dm.LoadFloorOfCombo(ComboBox1->currentText()));
    // No floor selected, which shows the placeholder and means the whole building.
    ComboBox2->setCurrentIndex(-1);
}

void TFmMain::Refresh_RoomSta(const QString &aBuildNm, const QString &aFloor)
{
    // The board and summary are updated before any load error is reported.
    m_board = RoomBoard::load(m_s.dm, aBuildNm, aFloor, m_showStatus);
    Room_ListView->setItems(m_board.items);
    LbRZ->setText(RoomBoard::summary(m_s, m_board));
    if (!m_board.error.isEmpty())
        ui::Hint::unexpected(m_board.error, this);
}

void TFmMain::ComboBox1Change(int tag)
{
    if (tag == 1) {
        // A new building reloads its floors, clears the floor choice, stores the building as
        // default and shows all its floors.
        R_BuildNm = ComboBox1->currentText();
        {
            const QSignalBlocker b(ComboBox2);
            ComboBox2->clear();
            ComboBox2->addItems(m_s.dm.LoadFloorOfCombo(R_BuildNm));
            ComboBox2->setCurrentIndex(-1);
        }
        m_s.settings.setValue(QStringLiteral("DefBuildNm"), R_BuildNm);
        Refresh_RoomSta(R_BuildNm, {});
    } else {
        // A floor change keeps the building stored in R_BuildNm.
        Refresh_RoomSta(R_BuildNm, ComboBox2->currentText());
    }
}

void TFmMain::chkRoomStaClick(bool checked)
{
    m_showStatus = checked;
    m_s.settings.setValue(QStringLiteral("ShowStatus"), checked ? QStringLiteral("1") : QStringLiteral("0"));
    // Here both combo texts are trimmed before the reload.
    Refresh_RoomSta(ComboBox1->currentText().trimmed(), ComboBox2->currentText().trimmed());
}

void TFmMain::boardCurrentChanged(int index)
{
    if (index >= 0) {
        // The room number is read back from the item's caption.
        R_ChangeStaRoomNo = RoomBoard::Item::roomOfCaption(Room_ListView->item(index).caption());
        ChangRoomSta->setEnabled(true);
    } else {
        R_ChangeStaRoomNo.clear();
        ChangRoomSta->setEnabled(false);
    }
}

void TFmMain::ChangRoomStaClick()
{
    command([this] {
        // Nothing happens while no board item is current.
        if (R_ChangeStaRoomNo.isEmpty())
            return;
        // The room is set to status 1, then the board is reloaded to show it.
        m_s.dm.Change_RoomSta(ComboBox1->currentText().trimmed(), R_ChangeStaRoomNo, 1);
        Refresh_RoomSta(ComboBox1->currentText().trimmed(), ComboBox2->currentText().trimmed());
    });
}

void TFmMain::boardClicked(int index)
{
    const RoomBoard::Item &it = Room_ListView->item(index);
    // Vacant rooms (with or without a lock) have nothing to show.
    if (it.icon == 0 || it.icon == RoomBoard::kLockVacant)
        return;
    // The lock id is copied before the modal dialog runs and stored in the session only after it
    // closes.
    const QString lockId = it.lockId;
    const RoomBoard::RoomInfo info = RoomBoard::info(m_s, ComboBox1->currentText().trimmed(), it.roomName);
    TfrmShowInfo dlg(m_s, info, this);
    dlg.exec();
    m_s.currentLockId = lockId;
    str_bleLockID = lockId;
}

void TFmMain::boardDoubleClicked(int index)
{
    // A copy of the item, not a reference.
    const RoomBoard::Item it = Room_ListView->item(index);
    m_s.currentLockId = it.lockId;
    handRoomToGuestForm(R_BuildNm, it.roomName);
}

void TFmMain::handRoomToGuestForm(const QString &building, const QString &room)
{
    Q_UNUSED(building);  // the form reads the board's building itself
    if (m_guestForm)
        m_guestForm->addRoomFromBoard(room);
}

void TFmMain::buildGuestForm()
{
    // These callbacks give the form the building, the floor, a board refresh and the write panel,
    // without it holding the window.
    GuestCardForm::Host host;
    host.building = [this] { return R_BuildNm; };
    host.floor = [this] { return ComboBox2->currentText(); };
    host.refreshBoard = [this](const QString &building, const QString &floor) { Refresh_RoomSta(building, floor); };
    host.writeStatus = [this](int status, const QString &text) { setWriteStatus(status, text); };
    m_guestForm = new GuestCardForm(m_s, std::move(host));
    setGuestForm(m_guestForm);
    // Each Timer1 tick reaches the guest form's own timer handler.
    connect(this, &TFmMain::checkOutTick, m_guestForm, &GuestCardForm::Timer1Timer);
    connect(this, &TFmMain::captionsSet, m_guestForm, &GuestCardForm::setCaptions);
}

void TFmMain::RefreshRoomStaTimer()
{
    command([this] {
        // Guest cards issued after a language change at a re-login carry the new word; they
        // expire too, as do those issued under the word of when the window opened.
        QStringList kinds{m_guestKindName};
        const QString current = m_s.text(QStringLiteral("Cardtype"), QStringLiteral("P7"));
        if (!current.isEmpty() && current != m_guestKindName)
            kinds << current;
        // The board is redrawn only when the database reports a change.
        if (m_s.dm.RefreshRoomSta(kinds, m_showStatus))
            Refresh_RoomSta(ComboBox1->currentText().trimmed(), ComboBox2->currentText().trimmed());
    });
}

void TFmMain::Timer1Timer() { emit checkOutTick(); }

// --- status bar and encoder ----------------------------------------------------------------------

int TFmMain::encoderState() const { return m_s.station().EncoderState; }

int TFmMain::writeStatus() const { return m_s.station().WriteStatus; }

void TFmMain::setEncoderStatus(int state, const QString &text)
{
    // Stored as quint8, so a state above 255 would wrap.
    m_s.station().EncoderState = static_cast<quint8>(state);
    m_panels[1]->set(state, text);
}

void TFmMain::setWriteStatus(int status, const QString &text)
{
    m_s.station().WriteStatus = static_cast<quint8>(status);
    // Write status 100 is shown on the panel as -1.
    m_panels[2]->set(status == 100 ? -1 : status, text);
}

void TFmMain::ConnectToEncoder(bool aFirst)
{
    // The panel text comes from the connection outcome. The tooltip instead shows the
    // encoder-choice message when that choice failed and carries one.
    const Outcome o = m_s.station().ConnectToEncoder(aFirst);
    setEncoderStatus(m_s.station().EncoderState, m_s.outcomeText(o));
    // Say why when the encoder the settings ask for cannot be driven here.
    const Outcome &choice = m_s.encoderChoice();
    m_panels[1]->setToolTip(choice.hasMessage() && !choice.ok ? m_s.outcomeText(choice) : m_s.outcomeText(o));
}

void TFmMain::Button1Click()
{
    command([this] {
        CardStation &st = m_s.station();
        quint32 snr = 0;
        // A return of 0 counts as success and shows the serial in decimal; on any other result
        // Edit5 keeps its text.
        if (st.encoder().dc_card(st.EncoderHandle, 0, snr) == 0)
            Edit5->setText(QString::number(snr));
    });
}
