// The guest card form on the front-desk page, the elevator dialog and the register window.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/main_window.h"
#include "app/room_board_widget.h"
#include "db/blacklist_window.h"
#include "guest_desk.h"
#include "issue/elev_window.h"
#include "issue/guest_card_widget.h"
#include "support/window_helpers.h"
#include "ui/hint.h"

class TestGuestWindow : public QObject {
    Q_OBJECT

private:
    // Returns the board index whose roomName matches and aborts the run with qFatal when the room
    // is absent, so callers need not check the result.
    static int indexOfRoom(RoomBoardWidget *board, const QString &room)
    {
        for (int i = 0; i < board->count(); ++i)
            if (board->item(i).roomName == room)
                return i;
        qFatal("room %s is not on the board", qPrintable(room));
    }

private Q_SLOTS:
    void multiRoomCardFromTheBoard()
    {
        GuestDesk d;
        d.s->settings.setValue("DefBuildNm", "A");
        // hint collects the keys of the messages shown; keys() reads them back and clear() resets
        // them between steps.
        ui::ScriptedHint hint;
        TFmMain w(*d.s);
        w.show();
        auto *board = wt::child<RoomBoardWidget>(&w, "Room_ListView");
        // Ticks the multi-room box so that double-clicked rooms are appended rather than replacing
        // one another.
        wt::child<QCheckBox>(&w, "CheckBox12")->click();
        // Rooms 302 and 301 share floor 3, while 24099 belongs to another floor and is expected to
        // be refused.
        for (const char *room : {"302", "301", "24099"}) {
            QTest::mouseDClick(board->viewport(), Qt::LeftButton, {}, board->itemRect(indexOfRoom(board, room)).center());
            // Waiting past the double-click interval keeps two successive double-clicks from
            // merging into one gesture.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        }
        // The room of another floor was refused.
        QCOMPARE(hint.keys(), QStringList{"Msg20"});
        QCOMPARE(wt::child<QLineEdit>(&w, "Edit1")->text(), QStringLiteral("302|301|"));
        // Duplicate is disabled while multi-room mode is ticked, as formControls also checks.
        QVERIFY(!wt::child<QPushButton>(&w, "SBDuplicate")->isEnabled());
        // Setting two nights moves the check-out date to the 14th with no further action, matching
        // checkoutForNights from the 12th.
        wt::child<QLineEdit>(&w, "Edit2")->setText("2");
        QCOMPARE(wt::child<QDateEdit>(&w, "DateTimePicker1")->date(), QDate(2026, 12, 14));
        wt::child<QLineEdit>(&w, "Edit3")->setText("Mary O'Hara");
        wt::child<QLineEdit>(&w, "Edit4")->setText("P123");
        hint.clear();
        // Writes the card; afterwards Msg5 must be the only message shown.
        wt::child<QPushButton>(&w, "BitBtn1")->click();

        QCOMPARE(hint.keys(), QStringList{"Msg5"});
        // The written card data is compared as hex text at the positions the desk helpers read.
        QCOMPARE(d.bytes(32, 3), QStringLiteral("020100"));
        QCOMPARE(d.byte(4), QStringLiteral("01"));
        // The register row stores the whole pipe list as its room name, and both rooms get status
        // 2.
        QCOMPARE(d.s->dm.lookup("SELECT Black_RoomName FROM blacklist", {}, "Black_RoomName"), QStringLiteral("302|301|"));
        QCOMPARE(d.s->dm.column("SELECT room_sta FROM room WHERE room_name IN ('301','302')", {}, "room_sta"),
                 QStringList({"2", "2"}));
        // Back to single-room duplicate mode, the board redrawn with both rooms occupied.
        QVERIFY(!wt::child<QCheckBox>(&w, "CheckBox12")->isChecked());
        // After writing, the form drops back to single-room mode with duplicate selected.
        QVERIFY(wt::child<QPushButton>(&w, "SBDuplicate")->isChecked());
        // Room 301 was just issued and 303 was not, so their board icons must differ after the
        // redraw.
        QVERIFY(board->item(indexOfRoom(board, "301")).icon != board->item(indexOfRoom(board, "303")).icon);
    }

    void emptyRoomAndSubRooms()
    {
        GuestDesk d;
        d.s->settings.setValue("DefBuildNm", "A");
        ui::ScriptedHint hint;
        TFmMain w(*d.s);
        w.show();
        // Writing with no room entered is refused with Msg19.
        wt::child<QPushButton>(&w, "BitBtn1")->click();
        QCOMPARE(hint.keys(), QStringList{"Msg19"});
        // RadioButton17's visibility follows the room text as it changes: it is shown for 305 and
        // hidden again for 301.
        auto *subRooms = w.findChild<QWidget *>("RadioButton17");
        wt::child<QLineEdit>(&w, "Edit1")->setText("305");
        QVERIFY(!subRooms->isHidden());
        wt::child<QLineEdit>(&w, "Edit1")->setText("301");
        QVERIFY(subRooms->isHidden());
    }

    // What the operator's permissions show, the controls that stay hidden, and how the form starts.
    void formControls_data()
    {
        QTest::addColumn<QList<int>>("permissions");
        QTest::addColumn<bool>("deadlockShown");
        QTest::addColumn<bool>("deadlockTicked");
        QTest::addColumn<bool>("elevatorShown");
        // Permission 8 shows the deadlock box and 14 ticks it, each independently of the other,
        // and 13 shows the elevator button; 2 alone shows none of these.
        QTest::newRow("front desk only") << QList<int>{2} << false << false << false;
        QTest::newRow("deadlock shown") << QList<int>{2, 8} << true << false << false;
        QTest::newRow("deadlock shown and ticked") << QList<int>{2, 8, 14} << true << true << false;
        QTest::newRow("deadlock ticked, not shown") << QList<int>{2, 14} << false << true << false;
        QTest::newRow("elevator") << QList<int>{2, 13} << false << false << true;
    }
    void formControls()
    {
        QFETCH(QList<int>, permissions);
        QFETCH(bool, deadlockShown);
        QFETCH(bool, deadlockTicked);
        QFETCH(bool, elevatorShown);
        GuestDesk d;
        // Operator 2 gets the row's permissions and becomes current before the form is built,
        // which is what these checks rely on.
        fx::addOperator(*d.s, "2", "Ben", "pw", permissions);
        d.s->OperatorID = "2";
        GuestCardForm f(*d.s, {});
        // isVisibleTo(&f) judges visibility relative to the form, so the form never has to be
        // shown.
        auto shown = [&](const char *name) { return wt::child<QWidget>(&f, name)->isVisibleTo(&f); };
        QCOMPARE(shown("ChkFS"), deadlockShown);
        QCOMPARE(wt::child<QCheckBox>(&f, "ChkFS")->isChecked(), deadlockTicked);
        QCOMPARE(shown("BitBtn3"), elevatorShown);
        // The request built for a new card carries the deadlock tick and the elevator flag, so
        // these options reach what is written.
        QCOMPARE(f.request(GuestCommand::NewCard).deadlock, deadlockTicked);
        QCOMPARE(f.request(GuestCommand::NewCard).writeElevator, elevatorShown);

        // These controls stay hidden whatever permissions the operator holds.
        for (const char *hidden : {"ChkCK", "GroupBox4", "CheckBox9", "BtnCR", "SBNewCard1", "RadioButton17"})
            QVERIFY2(!shown(hidden), hidden);
        QVERIFY(!wt::child<QCheckBox>(&f, "ChkCK")->isChecked());
        // CheckBox16 starts ticked but disabled, so the operator cannot turn it off.
        QVERIFY(!wt::child<QCheckBox>(&f, "CheckBox16")->isEnabled());
        for (const char *option : {"CheckBox16", "CheckBox17", "CheckBox18"})
            QVERIFY2(wt::child<QCheckBox>(&f, option)->isChecked(), option);
        QVERIFY(wt::child<QPushButton>(&f, "SBDuplicate")->isChecked());
        QCOMPARE(wt::child<QLineEdit>(&f, "Edit2")->text(), QStringLiteral("1"));

        // Multi-room mode locks the replacement and duplicate controls while it is ticked.
        auto *multi = wt::child<QCheckBox>(&f, "CheckBox12");
        // Two clicks tick and then untick the box, and each time the three controls must be
        // enabled only while it is unticked.
        for (bool ticked : {true, false}) {
            multi->click();
            for (const char *name : {"CheckBox9", "SBNewCard", "SBDuplicate"})
                QVERIFY2(wt::child<QWidget>(&f, name)->isEnabled() == !ticked, name);
        }
        // A check-out date chosen by hand gives the nights.
        wt::child<QDateEdit>(&f, "DateTimePicker1")->setDate(QDate(2026, 12, 17));
        // The form's day is the 12th, so a check-out date of the 17th gives 5 nights.
        QCOMPARE(wt::child<QLineEdit>(&f, "Edit2")->text(), QStringLiteral("5"));
        // Calling the timer slot directly must leave the hand-chosen date as it is.
        f.Timer1Timer();
        QCOMPARE(wt::child<QDateEdit>(&f, "DateTimePicker1")->date(), QDate(2026, 12, 17));
    }

    void elevatorDialog()
    {
        GuestDesk d;
        ui::ScriptedHint hint;
        // With 12 as the second argument, CheckBox12 is disabled while other floor boxes, such as
        // 3, stay enabled.
        TFmElev e(*d.s, "12");
        QVERIFY(!wt::child<QCheckBox>(&e, "CheckBox12")->isEnabled());
        QVERIFY(wt::child<QCheckBox>(&e, "CheckBox3")->isEnabled());
        for (int f : {20, 3, 7})
            wt::child<QCheckBox>(&e, QStringLiteral("CheckBox%1").arg(f))->setChecked(true);
        e.show();
        // OK stores the ticked floors in ElevFloorList sorted ascending and accepts the dialog.
        wt::child<QPushButton>(&e, "BitBtnOk")->click();
        QCOMPARE(d.s->ElevFloorList, QStringList({"3", "7", "20"}));
        QCOMPARE(e.result(), int(QDialog::Accepted));

        TFmElev nine(*d.s, "12");
        nine.show();
        // Floors 1 to 10 are ticked, ten in all, which is above the nine that acceptElevatorFloors
        // already refuses.
        for (int f = 1; f <= 10; ++f)
            if (f != 12)
                wt::child<QCheckBox>(&nine, QStringLiteral("CheckBox%1").arg(f))->setChecked(true);
        wt::child<QPushButton>(&nine, "BitBtnOk")->click();
        QCOMPARE(hint.keys(), QStringList{"Msg49"});
        // A refused OK leaves the dialog open, and Cancel then clears the ticks.
        QVERIFY(nine.isVisible());
        wt::child<QPushButton>(&nine, "BitBtnCancel")->click();
        QVERIFY(!wt::child<QCheckBox>(&nine, "CheckBox1")->isChecked());
    }

    void replacementPicksFromTheRegister()
    {
        GuestDesk d;
        d.s->settings.setValue("DefBuildNm", "A");
        // The guest kind is the catalogue text for Cardtype/P7, and that text is the kind stored
        // in the register rows inserted below.
        const QString guest = d.s->text("Cardtype", "P7");
        d.s->dm.exec("INSERT INTO blacklist (Black_CardNo, Black_Type, building_name, Black_RoomName, Black_IssueTm) "
                     "VALUES ('111111', ?, 'A', '301', '2026-12-10 10:00:00'), ('222222', ?, 'A', '302', '2026-12-10 11:00:00')",
                     {guest, guest});
        ui::ScriptedHint hint;
        TFmMain w(*d.s);
        w.show();
        // With room 301 entered, the register picker is expected to list only 301's card, a single
        // row.
        wt::child<QLineEdit>(&w, "Edit1")->setText("301");
        auto *newCard = wt::child<QPushButton>(&w, "SBNewCard");

        // Closed without a pick: back to duplicate mode.
        wt::whenModal([](QWidget *m) {
            QCOMPARE(wt::child<QTableWidget>(m, "DBGrid1")->rowCount(), 1);
            qobject_cast<QDialog *>(m)->reject();
        });
        // The callback handles the picker that this click opens, and rejecting it returns the form
        // to duplicate mode with CheckBox9 unticked.
        newCard->click();
        QVERIFY(wt::child<QPushButton>(&w, "SBDuplicate")->isChecked());
        QVERIFY(!wt::child<QCheckBox>(&w, "CheckBox9")->isChecked());

        // A double-click picks the card; the next new card replaces it.
        wt::whenModal([](QWidget *m) {
            // Emitting cellDoubleClicked on row 0 acts as a double-click that picks the first
            // listed card.
            auto *grid = wt::child<QTableWidget>(m, "DBGrid1");
            emit grid->cellDoubleClicked(0, 0);
        });
        newCard->click();
        // The pick sets ReplaceFlag to 01 and ReplaceCardNo to the picked card, and SBNewCard
        // stays checked.
        QCOMPARE(d.s->issue.ReplaceFlag, QStringLiteral("01"));
        QCOMPARE(d.s->issue.ReplaceCardNo, QStringLiteral("111111"));
        QVERIFY(newCard->isChecked());
        wt::child<QPushButton>(&w, "BitBtn1")->click();
        QCOMPARE(hint.keys(), QStringList{"Msg5"});
        // The replaced card's number appears where d.bytes(12, 3) reads, its register row is
        // removed, and CheckBox9 ends up unticked.
        QCOMPARE(d.bytes(12, 3), QStringLiteral("111111"));
        QCOMPARE(d.s->dm.lookup("SELECT count(*) AS n FROM blacklist WHERE Black_CardNo='111111'", {}, "n"),
                 QStringLiteral("0"));
        QVERIFY(!wt::child<QCheckBox>(&w, "CheckBox9")->isChecked());
    }
};

QTEST_MAIN(TestGuestWindow)
#include "test_guest_window.moc"
