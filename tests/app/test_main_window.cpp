// The main window: board, choosers, popup, menu permissions, re-login, closing, the sweep.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>

#include "app/desk_simulator.h"
#include "app/login_window.h"
#include "app/main_window.h"
#include "app/room_board_widget.h"
#include "app/show_info_window.h"
#include "app/status_panel_widget.h"
#include "card/card_station.h"
#include "card/sim_encoder.h"
#include <QTemporaryDir>
#include <QToolButton>
#include "settings/my_xml.h"
#include "support/app_fixtures.h"
#include "support/temp_home.h"
#include "support/window_helpers.h"
#include "ui/hint.h"

namespace {

const QByteArray kZed = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
  <Menu><m1>Zed settings</m1><m12>Zed login</m12></Menu>
  <System><comment>Zed desk</comment></System>
  <label><lb20>Zed operator</lb20></label>
  <Cardtype><P7>Zed guest</P7></Cardtype>
</Language>
)";

// Members are built in declaration order, so home exists before the session s and hint is
// installed last. On destruction hint is removed first and home last.
struct Desk {
    TempHome home;
    std::unique_ptr<Session> s;
    ui::ScriptedHint hint;

    // Two buildings; A has floors 1 and 2 with rooms in every state.
    explicit Desk(const QString &showStatus = QStringLiteral("1"))
    {
        // The catalogue and settings are written before startSession, so the session starts with
        // them.
        home.write(QStringLiteral("lang/Zed.xml"), kZed);
        home.setSetting(QStringLiteral("ShowStatus"), showStatus);
        home.setSetting(QStringLiteral("DefBuildNm"), QStringLiteral("A"));
        s = home.startSession();
        fx::addOperator(*s, QStringLiteral("001"), QStringLiteral("Ann"), QStringLiteral("pw"), fx::allPermissions());
        // Bob gets only permission 2, the F2 that menuOrderAndItemsWithoutALetter relies on.
        fx::addOperator(*s, QStringLiteral("002"), QStringLiteral("Bob"), QStringLiteral("pw2"), {2});
        fx::addBuilding(*s, QStringLiteral("A"));
        fx::addBuilding(*s, QStringLiteral("B"), QStringLiteral("2"));
        fx::addFloor(*s, QStringLiteral("A"), QStringLiteral("1"));
        fx::addFloor(*s, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("2"));
        fx::addFloor(*s, QStringLiteral("B"), QStringLiteral("7"), QStringLiteral("7"));
        // The sixth argument is the stored room state. The board maps 1 to icon 0, 2 to icon 1 and
        // 0 to -1, as boardOrderAndIcons expects for rooms 2, 10 and 9.
        fx::addRoom(*s, "A", "1", "10", "Twin", 2, {}, QStringLiteral("2026-12-12 09:59:00"));
        fx::addRoom(*s, "A", "1", "2", "Single", 1);
        fx::addRoom(*s, "A", "1", "9", "Single", 0);
        fx::addRoom(*s, "A", "2", "201", "Suite", 2, QStringLiteral("LOCK-201"), QStringLiteral("2026-12-20 12:00:00"));
        fx::addRoom(*s, "A", "2", "200", "Suite", 1, QStringLiteral("LOCK-200"));
        fx::addRoom(*s, "B", "7", "701", "Single", 2);
        // The guest name and id are set directly on room 10 for the info dialog to show.
        s->dm.exec(QStringLiteral("UPDATE room SET UserName='Ann Lee', UserId='P-77' WHERE room_name='10'"));
        // Every Desk starts with Ann, who holds all permissions, logged in.
        QVERIFY(OperatorAuth_login(QStringLiteral("001"), QStringLiteral("pw")));
    }
    bool OperatorAuth_login(const QString &id, const QString &pw);
};

}  // namespace

#include "app/operator_auth.h"

// Defined after operator_auth.h is included, and reports only the ok flag of the login.
bool Desk::OperatorAuth_login(const QString &id, const QString &pw) { return OperatorAuth::login(*s, id, pw).ok; }

namespace {

// Room names in the board's display order.
QStringList boardNames(TFmMain &w)
{
    QStringList out;
    for (const auto &it : wt::child<RoomBoardWidget>(&w, "Room_ListView")->items())
        out << it.roomName;
    return out;
}

// Icon indexes in the board's display order, matching boardNames entry by entry.
QList<int> boardIcons(TFmMain &w)
{
    QList<int> out;
    for (const auto &it : wt::child<RoomBoardWidget>(&w, "Room_ListView")->items())
        out << it.icon;
    return out;
}

// Gives -1 when the room is not on the board.
int indexOfRoom(TFmMain &w, const QString &room) { return boardNames(w).indexOf(room); }

QAction *action(TFmMain &w, const char *name) { return wt::child<QAction>(&w, QString::fromLatin1(name)); }

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void boardOrderAndIcons_data()
    {
        QTest::addColumn<QString>("showStatus");
        QTest::addColumn<QList<int>>("icons");
        // Rooms 2, 9, 10 on floor 1; 200, 201 on floor 2 (with locks).
        QTest::newRow("status shown") << QStringLiteral("1") << QList<int>{0, -1, 1, 10, 11};
        QTest::newRow("status hidden") << QStringLiteral("0") << QList<int>{0, 0, 0, 10, 10};
    }
    void boardOrderAndIcons()
    {
        QFETCH(QString, showStatus);
        QFETCH(QList<int>, icons);
        Desk d(showStatus);
        TFmMain w(*d.s);
        w.show();
        // A new window starts on the logo page.
        QCOMPARE(w.currentPage(), int(TFmMain::LogoPage));
        QCOMPARE(boardNames(w), (QStringList{"2", "9", "10", "200", "201"}));
        QCOMPARE(boardIcons(w), icons);
        QCOMPARE(wt::child<QCheckBox>(&w, "chkRoomSta")->isChecked(), showStatus == QLatin1String("1"));
        auto *board = wt::child<RoomBoardWidget>(&w, "Room_ListView");
        // Item 4 is room 201 and carries its lock id.
        QCOMPARE(board->item(4).lockId, QStringLiteral("LOCK-201"));
        // Each floor begins its own row.
        QVERIFY(board->itemRect(3).top() > board->itemRect(2).top());
        QCOMPARE(wt::child<QLabel>(&w, "LbRZ")->text(),
                 d.s->msg("MsgFJS") + "5   " + d.s->msg("MsgRZ") + "3   " + d.s->msg("MsgKF") + "2");
        QCOMPARE(wt::child<QComboBox>(&w, "ComboBox1")->currentText(), QStringLiteral("A"));

        // Ticking the box again flips the rule and is remembered.
        auto *chk = wt::child<QCheckBox>(&w, "chkRoomSta");
        chk->click();
        // The new state is saved to ShowStatus at once, and the icons are redrawn under the
        // flipped rule.
        QCOMPARE(d.s->settings.value(QStringLiteral("ShowStatus")), chk->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(boardIcons(w) != icons);
        QVERIFY(d.hint.boxes.isEmpty());
    }

    void choosingABuildingResetsTheFloorAndIsRemembered()
    {
        Desk d;
        TFmMain w(*d.s);
        w.show();
        auto *building = wt::child<QComboBox>(&w, "ComboBox1");
        auto *floor = wt::child<QComboBox>(&w, "ComboBox2");
        // Building A has two floors.
        QCOMPARE(floor->count(), 2);
        fx::choose(floor, QStringLiteral("2"));
        QCOMPARE(boardNames(w), (QStringList{"200", "201"}));

        fx::choose(building, QStringLiteral("B"));
        // Changing building clears the floor choice (index -1) and lists B's single floor. The
        // board then shows every room of B.
        QCOMPARE(floor->currentIndex(), -1);
        QCOMPARE(floor->count(), 1);
        QCOMPARE(w.R_BuildNm, QStringLiteral("B"));
        QCOMPARE(boardNames(w), QStringList{"701"});
        QCOMPARE(d.s->settings.value(QStringLiteral("DefBuildNm")), QStringLiteral("B"));

        // A new window reads DefBuildNm and opens on building B.
        TFmMain next(*d.s);
        QCOMPARE(wt::child<QComboBox>(&next, "ComboBox1")->currentText(), QStringLiteral("B"));
        QCOMPARE(boardNames(next), QStringList{"701"});
    }

    void clicksOnTheBoard()
    {
        Desk d;
        TFmMain w(*d.s);
        // The window is sized so every room fits and the bottom-right corner stays empty for the
        // last click.
        w.resize(1000, 700);
        w.show();
        w.m2Click();
        QCOMPARE(w.currentPage(), int(TFmMain::FrontDeskPage));
        auto *board = wt::child<RoomBoardWidget>(&w, "Room_ListView");
        // The window must be exposed before the clicks so the viewport has its final layout and
        // the item rectangles match.
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // An occupied room shows its guest.
        QString seenGuest, seenOut;
        bool infoShown = false;
        // The handler reads the guest fields from the info dialog that a click on room 10 opens,
        // then closes it.
        wt::whenModal([&](QWidget *m) {
            auto *info = qobject_cast<TfrmShowInfo *>(m);
            QVERIFY(info);
            infoShown = true;
            seenGuest = wt::child<QLineEdit>(info, "edtUserName")->text();
            seenOut = wt::child<QLineEdit>(info, "edtCheckOut")->text();
            wt::child<QPushButton>(info, "btnClose")->click();
        });
        QTest::mouseClick(board->viewport(), Qt::LeftButton, {}, board->itemRect(indexOfRoom(w, "10")).center());
        // QTRY_VERIFY polls, because the dialog has not opened when mouseClick returns.
        QTRY_VERIFY(infoShown);
        QCOMPARE(seenGuest, QStringLiteral("Ann Lee"));
        QCOMPARE(seenOut, QStringLiteral("2026-12-12 09:59:00"));
        QCOMPARE(w.R_ChangeStaRoomNo, QStringLiteral("10"));

        // The occupied lock room becomes the current lock; a vacant one opens nothing.
        infoShown = false;
        wt::whenModal([&](QWidget *m) {
            infoShown = true;
            qobject_cast<QDialog *>(m)->accept();
        });
        QTest::mouseClick(board->viewport(), Qt::LeftButton, {}, board->itemRect(indexOfRoom(w, "201")).center());
        QTRY_VERIFY(infoShown);
        // A click on the occupied lock room 201 sets it as the session's current lock.
        QCOMPARE(d.s->currentLockId, QStringLiteral("LOCK-201"));
        QTest::mouseClick(board->viewport(), Qt::LeftButton, {}, board->itemRect(indexOfRoom(w, "200")).center());
        // The wait outlasts the double-click interval, so a dialog held back until then would have
        // appeared; the vacant room 200 opens none.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(!QApplication::activeModalWidget());

        // A double-click never counts as a click as well: no dialog, the room goes to the guest form.
        QTest::mouseDClick(board->viewport(), Qt::LeftButton, {}, board->itemRect(indexOfRoom(w, "10")).center());
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(!QApplication::activeModalWidget());
        // The double-click also leaves no current lock.
        QCOMPARE(d.s->currentLockId, QString());
        // Clicking where no room is clears the choice.
        QTest::mouseClick(board->viewport(), Qt::LeftButton, {}, QPoint(board->viewport()->width() - 3, board->viewport()->height() - 3));
        QVERIFY(w.R_ChangeStaRoomNo.isEmpty());
        QVERIFY(!action(w, "ChangRoomSta")->isEnabled());
    }

    void popupSetsTheRoomVacant()
    {
        Desk d;
        TFmMain w(*d.s);
        w.show();
        auto *board = wt::child<RoomBoardWidget>(&w, "Room_ListView");
        QAction *vacate = action(w, "ChangRoomSta");
        // With no room selected, the vacate command is disabled.
        QVERIFY(!vacate->isEnabled());
        board->setCurrentIndex(indexOfRoom(w, "10"));
        QVERIFY(vacate->isEnabled());
        vacate->trigger();
        // Vacating stores state 1, which the board draws as icon 0.
        QCOMPARE(d.s->dm.lookup(QStringLiteral("SELECT room_sta FROM room WHERE room_name='10'"), {}, "room_sta"),
                 QStringLiteral("1"));
        QCOMPARE(boardIcons(w).at(indexOfRoom(w, "10")), 0);
        // The redraw dropped the selection, so the command is off again.
        QVERIFY(!vacate->isEnabled());
    }

    void permissionRefusalShowsMsg34()
    {
        Desk d;
        // Re-logging in as Bob leaves only permission F2 in force.
        QVERIFY(d.OperatorAuth_login(QStringLiteral("002"), QStringLiteral("pw2")));
        TFmMain w(*d.s);
        w.show();
        // Each of these menu commands is refused with exactly one Msg34 box, and the window stays
        // on the logo page.
        for (const char *m : {"m1", "m3", "m4", "m5", "m6", "m1601", "m1602", "m1604"}) {
            d.hint.clear();
            action(w, m)->trigger();
            QCOMPARE(d.hint.keys(), QStringList{QStringLiteral("Msg34")});
        }
        QCOMPARE(w.currentPage(), int(TFmMain::LogoPage));
        d.hint.clear();
        // m2 is open to Bob: no box, and the front desk page is shown.
        action(w, "m2")->trigger();
        QVERIFY(d.hint.boxes.isEmpty());
        QCOMPARE(w.currentPage(), int(TFmMain::FrontDeskPage));
        // The Bluetooth menu is refused as it opens.
        emit wt::child<QMenu>(&w, "m16")->aboutToShow();
        // QTRY_COMPARE lets the refusal arrive after the signal returns. The Bluetooth items and
        // the hidden diagnostic button and field stay hidden.
        QTRY_COMPARE(d.hint.keys(), QStringList{QStringLiteral("Msg34")});
        QVERIFY(!action(w, "m14")->isVisible());
        QVERIFY(!wt::child<QPushButton>(&w, "Button1")->isVisible());
        QVERIFY(!wt::child<QLineEdit>(&w, "Edit5")->isVisible());
    }

    // The bar in display order; items without a permission letter open for anyone.
    void menuOrderAndItemsWithoutALetter()
    {
        Desk d;
        QVERIFY(d.OperatorAuth_login(QStringLiteral("002"), QStringLiteral("pw2")));  // F2 only
        TFmMain w(*d.s);
        w.show();
        QStringList bar;
        // A submenu is named by its menu's object name, a plain action by its own.
        for (QAction *a : w.menuBar()->actions())
            bar << (a->menu() ? a->menu()->objectName() : a->objectName());
        QCOMPARE(bar, (QStringList{"m13", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m14", "m16",
                                   "mSimulator", "m10"}));
        QVERIFY(!action(w, "m14")->isVisible());
        // The spare menu is never on the bar.
        QMenu *m15 = wt::child<QMenu>(&w, "m15");
        // m15 exists as a child of the window but is never added to the bar.
        QVERIFY(!w.menuBar()->actions().contains(m15->menuAction()));

        // Bob triggers these three without any box appearing.
        for (const char *m : {"m7", "m13", "m14"})
            action(w, m)->trigger();
        bool aboutShown = false;
        wt::whenModal([&](QWidget *m) {
            aboutShown = true;
            qobject_cast<QDialog *>(m)->reject();
        });
        // Starting from the front desk makes the later check meaningful: after m9's dialog is
        // rejected, the window is back on the logo page.
        w.showPage(TFmMain::FrontDeskPage);
        action(w, "m9")->trigger();
        QVERIFY(aboutShown);
        QCOMPARE(w.currentPage(), int(TFmMain::LogoPage));
        QVERIFY(!d.hint.keys().contains(QStringLiteral("Msg34")));
    }

    void statusBarAndTimers()
    {
        Desk d;
        TFmMain w(*d.s);
        w.show();
        // Expected fixed widths for StatusPanel0..2, in order.
        const int widths[3] = {150, 350, 150};
        for (int i = 0; i < 3; ++i) {
            auto *panel = wt::child<StatusPanel>(wt::child<QWidget>(&w, "StatusBar1"), QStringLiteral("StatusPanel%1").arg(i));
            QCOMPARE(panel->width(), widths[i]);
        }
        auto *p0 = wt::child<StatusPanel>(&w, "StatusPanel0");
        QCOMPARE(p0->picture(), -1);
        QVERIFY(p0->text().isEmpty());
        // No write yet: no picture; then success, failure, and back to none.
        auto *p2 = wt::child<StatusPanel>(&w, "StatusPanel2");
        // 100 means no write yet and shows no picture. 5 shows the failure picture with its text,
        // and 100 clears it again.
        QCOMPARE(w.writeStatus(), 100);
        QCOMPARE(p2->picture(), -1);
        w.setWriteStatus(5, QStringLiteral("failed"));
        QCOMPARE(p2->picture(), 5);
        QCOMPARE(p2->text(), QStringLiteral("failed"));
        w.setWriteStatus(100, {});
        QCOMPARE(p2->picture(), -1);

        auto *tick = wt::child<QTimer>(&w, "Timer1");
        auto *sweep = wt::child<QTimer>(&w, "RefreshRoomSta");
        // Timer1 fires every 10 s and RefreshRoomSta every 300 s (5 minutes); both repeat.
        QCOMPARE(tick->interval(), 10000);
        QCOMPARE(sweep->interval(), 300000);
        QVERIFY(tick->isActive() && sweep->isActive());
        QVERIFY(!tick->isSingleShot() && !sweep->isSingleShot());
    }

    // A database that fails while the Bluetooth menu opens gives the error box, not a crash.
    void bluetoothMenuSurvivesADatabaseFailure()
    {
        Desk d;
        TFmMain w(*d.s);
        w.show();
        // With the database closed, the menu's queries fail and the failure becomes one error box
        // under kAppTitle. The 20 ms wait shows no further box arrives from queued work.
        d.s->dm.close();
        emit wt::child<QMenu>(&w, "m16")->aboutToShow();
        QCOMPARE(d.hint.boxes.size(), 1);
        QCOMPARE(d.hint.boxes[0].icon, HintIcon::Error);
        QCOMPARE(d.hint.boxes[0].caption, ui::kAppTitle);
        QTest::qWait(20);
        QCOMPARE(d.hint.boxes.size(), 1);
    }

    void failedReloginKeepsThePreviousOperator()
    {
        Desk d;
        TFmMain w(*d.s);
        w.show();
        w.m2Click();
        // The answer goes to the Msg42 question; only an OK opens the login dialog.
        d.hint.answers << ui::Answer::Ok;  // Msg42
        bool loginSeen = false;
        wt::whenModal([&](QWidget *m) {
            auto *login = qobject_cast<TFmLogin *>(m);
            QVERIFY(login);
            loginSeen = true;
            wt::child<QLineEdit>(login, "Edit1")->setText(QStringLiteral("002"));
            wt::child<QLineEdit>(login, "Edit2")->setText(QStringLiteral("nope"));
            wt::child<QPushButton>(login, "btnOK")->click();
            // The wrong password gives Msg33 inside the login, then the dialog is rejected as if
            // by its close box.
            login->reject();  // the close box
        });
        action(w, "m8")->trigger();
        QVERIFY(loginSeen);
        QCOMPARE(d.hint.keys(), (QStringList{QStringLiteral("Msg42"), QStringLiteral("Msg33")}));
        QVERIFY(d.s->LoginFromMain);
        QCOMPARE(w.currentPage(), int(TFmMain::LogoPage));
        // The failed re-login keeps Ann as operator, returns to the logo page and sets
        // LoginFromMain.
        QCOMPARE(d.s->OperatorID, QStringLiteral("001"));
        QCOMPARE(d.s->OperatorName, QStringLiteral("Ann"));
        d.hint.clear();
        // m3 is refused to Bob but not to Ann, so no box here proves Ann's permissions are still
        // in force.
        action(w, "m3")->trigger();  // still Ann's permissions
        QVERIFY(d.hint.boxes.isEmpty());

        // Cancelling the question opens no login at all.
        d.hint.answers << ui::Answer::Cancel;
        action(w, "m8")->trigger();
        QVERIFY(!QApplication::activeModalWidget());
    }

    void reloginLanguageChangeRecaptionsTheMainWindow()
    {
        Desk d;
        TFmMain w(*d.s);
        w.show();
        d.hint.answers << ui::Answer::Ok;
        wt::whenModal([&](QWidget *m) {
            fx::choose(wt::child<QComboBox>(m, "cmbLanguage"), QStringLiteral("Zed"));
            qobject_cast<QDialog *>(m)->reject();
        });
        // A language chosen in the login is applied to the main window even though the login
        // itself is rejected.
        action(w, "m8")->trigger();
        QCOMPARE(action(w, "m1")->text(), QStringLiteral("Zed settings"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Zed desk"));
    }

    void reloginCloseButtonEndsTheProgram()
    {
        Desk d;
        TFmMain w(*d.s);
        w.show();
        QSignalSpy ended(&w, &TFmMain::terminateRequested);
        d.hint.answers << ui::Answer::Ok;
        wt::whenModal([](QWidget *m) { wt::child<QPushButton>(m, "btnClose")->click(); });
        action(w, "m8")->trigger();
        // The login's Close button emits terminateRequested once and hides the window without
        // asking Msg41.
        QCOMPARE(ended.count(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(d.hint.keys(), QStringList{QStringLiteral("Msg42")});  // no Msg41 on the way out
    }

    void closingAsksFirst()
    {
        Desk d;
        TFmMain w(*d.s);
        w.show();
        // The first Msg41 is cancelled and the window stays open. The second is confirmed and the
        // window closes, so the menu command and close() ask the same question.
        d.hint.answers << ui::Answer::Cancel;
        action(w, "m10")->trigger();
        QVERIFY(w.isVisible());
        d.hint.answers << ui::Answer::Ok;
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(d.hint.keys(), (QStringList{QStringLiteral("Msg41"), QStringLiteral("Msg41")}));
    }

    void sweepExpiresGuestsAndRooms_data()
    {
        QTest::addColumn<QString>("showStatus");
        QTest::newRow("status shown") << QStringLiteral("1");
        QTest::newRow("status hidden") << QStringLiteral("0");
    }
    void sweepExpiresGuestsAndRooms()
    {
        QFETCH(QString, showStatus);
        Desk d(showStatus);
        const QString guest = d.s->text(QStringLiteral("Cardtype"), QStringLiteral("P7"));
        // One expired card of the current guest type is placed on the blacklist; the sweep must
        // remove it.
        d.s->dm.exec(QStringLiteral("INSERT INTO blacklist(Black_CardNo,Black_Type,CheckOut) VALUES('111111',?,?)"),
                     {guest, QStringLiteral("2026-12-12 09:59:00")});
        TFmMain w(*d.s);
        w.show();
        // The sweep is called directly instead of waiting 5 minutes for its timer.
        w.RefreshRoomStaTimer();
        QCOMPARE(d.s->dm.rowCount(QStringLiteral("blacklist")), 0);
        const QString sta = d.s->dm.lookup(QStringLiteral("SELECT room_sta FROM room WHERE room_name='10'"), {}, "room_sta");
        // Room 10's checkout on the 12th has passed. With status shown the room returns to state
        // 1; with status hidden it stays at 2.
        QCOMPARE(sta, showStatus == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2"));
        // Room 201 leaves on the 20th.
        QCOMPARE(d.s->dm.lookup(QStringLiteral("SELECT room_sta FROM room WHERE room_name='201'"), {}, "room_sta"),
                 QStringLiteral("2"));
        if (showStatus == QLatin1String("1"))
            QCOMPARE(boardIcons(w).at(indexOfRoom(w, "10")), 0);
    }

    // After a language change at a re-login the card writers use the new word for guest cards;
    // those expire as well as the ones issued under the word of when the window opened.
    void sweepAfterALanguageChangeAtRelogin()
    {
        Desk d;
        const QString english = d.s->text(QStringLiteral("Cardtype"), QStringLiteral("P7"));
        TFmMain w(*d.s);
        w.show();
        d.hint.answers << ui::Answer::Ok;
        wt::whenModal([&](QWidget *m) {
            fx::choose(wt::child<QComboBox>(m, "cmbLanguage"), QStringLiteral("Zed"));
            qobject_cast<QDialog *>(m)->reject();
        });
        action(w, "m8")->trigger();
        QCOMPARE(d.s->text(QStringLiteral("Cardtype"), QStringLiteral("P7")), QStringLiteral("Zed guest"));

        // Adds one blacklist row with the given card number, card type and checkout time.
        const auto add = [&](const QString &no, const QString &kind, const QString &out) {
            d.s->dm.exec(QStringLiteral("INSERT INTO blacklist(Black_CardNo,Black_Type,CheckOut) VALUES(?,?,?)"),
                         {no, kind, out});
        };
        const QString past = QStringLiteral("2026-12-12 09:59:00");
        // The four rows: old word with a past checkout, new word with a past checkout, new word
        // with a later checkout, and an unrelated word with a past checkout. Only the first two
        // match a guest word and have expired.
        add(QStringLiteral("111111"), english, past);
        add(QStringLiteral("222222"), QStringLiteral("Zed guest"), past);
        add(QStringLiteral("333333"), QStringLiteral("Zed guest"), QStringLiteral("2026-12-13 12:00:00"));
        add(QStringLiteral("444444"), QStringLiteral("Gast"), past);  // a language of an earlier run
        w.RefreshRoomStaTimer();
        QStringList left;
        QSqlQuery q = d.s->dm.exec(QStringLiteral("SELECT Black_CardNo FROM blacklist ORDER BY Black_CardNo"));
        while (q.next())
            left << q.value(0).toString();
        // Ordered by card number, the rows left are the unexpired one and the one under a word the
        // sweep does not match.
        QCOMPARE(left, (QStringList{"333333", "444444"}));
    }

    void reconnectClosesReopensAndBeepsOnce()
    {
        Desk d;
        SimEncoder *enc = d.s->simEncoder();
        QVERIFY(enc);
        TFmMain w(*d.s);
        w.show();
        auto *panel = wt::child<StatusPanel>(&w, "StatusPanel1");
        // State 1 means the encoder is connected; the panel shows picture 1 with the Msg2 text.
        QCOMPARE(w.encoderState(), 1);
        QCOMPARE(panel->picture(), 1);
        QCOMPARE(panel->text(), d.s->msg(QStringLiteral("Msg2")));

        // The call log is cleared so the reconnect's calls are the only ones listed. They must be
        // exit, init and beep in that order, with exactly one extra beep.
        enc->clearCalls();
        const int beeps = enc->beepCount();
        action(w, "m13")->trigger();
        QCOMPARE(enc->callNames(), (QStringList{"dc_exit", "dc_init", "dc_beep"}));
        QCOMPARE(enc->beepCount(), beeps + 1);
        QCOMPARE(w.encoderState(), 1);

        // Unplugged: not connected, and the status bar says so.
        enc->setPluggedIn(false);
        action(w, "m13")->trigger();
        QCOMPARE(w.encoderState(), 2);
        QCOMPARE(panel->picture(), 2);
        QCOMPARE(panel->text(), d.s->msg(QStringLiteral("Msg3")));
        // An unplugged encoder is reported only on the status bar, never in a box.
        QVERIFY(d.hint.boxes.isEmpty());
    }

    void simulatedCardAtTheDesk()
    {
        Desk d;
        SimEncoder *enc = d.s->simEncoder();
        TFmMain w(*d.s);
        w.show();
        auto *button = wt::child<QToolButton>(&w, "SimCardButton");
        const QString none = d.s->text(QStringLiteral("Simulator"), QStringLiteral("NoCard"));
        QCOMPARE(button->text(), none);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("guest.mfd"));
        // The queued path answers the file dialog of mSimNew4K. The new dump is 4096 bytes and is
        // placed in the field at once.
        d.hint.files << path;
        action(w, "mSimNew4K")->trigger();
        QCOMPARE(QFileInfo(path).size(), 4096);
        QCOMPARE(enc->cardsInField(), 1);
        QVERIFY(button->text().contains(QStringLiteral("guest.mfd")));

        action(w, "mSimInit")->trigger();
        // The first initialisation succeeds and is written to the file; a second one on the same
        // card is refused.
        QCOMPARE(d.hint.keys().last(), QStringLiteral("InitDone"));
        // The prepared card is on disk at once.
        const auto readFile = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QCOMPARE(readFile(), enc->card()->dump());
        QCOMPARE(enc->card()->unit(54).toHex().toUpper().right(8), QByteArray("01010205"));
        action(w, "mSimInit")->trigger();
        QCOMPARE(d.hint.keys().last(), QStringLiteral("InitRefused"));

        // The serial number in decimal, from the hidden diagnostic button.
        wt::child<QPushButton>(&w, "Button1")->click();
        const QByteArray uid = enc->card()->uid();
        // The first four uid bytes are read with byte 3 as the highest. For uid 01 02 03 04 this
        // gives 0x04030201 = 67305985.
        quint32 expected = 0;
        for (int i = 3; i >= 0; --i)
            expected = (expected << 8) | quint8(uid.at(i));
        QCOMPARE(wt::child<QLineEdit>(&w, "Edit5")->text(), QString::number(expected));

        // What a card window writes later reaches the file by itself.
        enc->card()->setUnit(52, QByteArray::fromHex("0102030405060708090A0B0C0D0E0F10"));
        QTRY_COMPARE(readFile(), enc->card()->dump());

        // Taking the card empties the field and puts the button text back to none.
        action(w, "mSimTake")->trigger();
        QCOMPARE(enc->cardsInField(), 0);
        QCOMPARE(button->text(), none);

        d.hint.files << path;
        // Putting the saved file back restores the card with the unit 52 written earlier.
        action(w, "mSimPut")->trigger();
        QCOMPARE(enc->cardsInField(), 1);
        QCOMPARE(enc->card()->unit(52).toHex().toUpper(), QByteArray("0102030405060708090A0B0C0D0E0F10"));

        // Something that is no card dump is refused with a box.
        d.hint.clear();
        const QString junk = dir.filePath(QStringLiteral("junk.mfd"));
        QFile j(junk);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write("not a card");
        j.close();
        // A file that is not a card dump is refused with exactly one box whose text is not empty.
        d.hint.files << junk;
        action(w, "mSimPut")->trigger();
        QCOMPARE(d.hint.boxes.size(), 1);
        QVERIFY(!d.hint.boxes[0].text.isEmpty());
        // Cancelling the file dialog changes nothing.
        action(w, "mSimPut")->trigger();
        QCOMPARE(d.hint.boxes.size(), 1);
    }

    // A picture of the window for a person to look at.
    void screenshot()
    {
        Desk d;
        // Fourteen extra rooms on floor 3, 301..314. Every third is Family and every fourth (304,
        // 308, 312) is in state 2. Room 305 has a lock.
        for (int i = 1; i <= 14; ++i)
            fx::addRoom(*d.s, "A", "3", QString::number(300 + i), i % 3 ? "Double" : "Family", i % 4 ? 1 : 2,
                        i == 5 ? QStringLiteral("L-305") : QString());
        TFmMain w(*d.s);
        w.resize(1100, 720);
        w.show();
        // The write panel shows the success picture with the Msg5 text.
        w.setWriteStatus(4, d.s->msg(QStringLiteral("Msg5")));
        w.m2Click();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The pictures go to the temporary folder for a person to look at; the test checks only
        // that saving succeeds.
        const QString path = QDir::temp().filePath(QStringLiteral("tessavane-main.png"));
        QVERIFY(w.grab().save(path));
        w.showPage(TFmMain::LogoPage);
        QVERIFY(w.grab().save(QDir::temp().filePath(QStringLiteral("tessavane-logo.png"))));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
