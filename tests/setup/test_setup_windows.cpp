// The setup windows driven by objectName: rooms, groups, operators, permissions, door names,
// the pickers and the About window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/main_window.h"
#include "app/operator_auth.h"
#include "setup/about_window.h"
#include "setup/show_building_window.h"
#include "setup/show_data_window.h"
#include "setup/system_set_window.h"
#include "support/app_fixtures.h"
#include "support/temp_home.h"
#include "support/window_helpers.h"
#include "ui/hint.h"

namespace {

// Gives each test a temporary home, a session logged in as operator 1 with the given permission
// flags, and a ScriptedHint that records message boxes and supplies queued answers.
struct Desk {
    TempHome home;
    std::unique_ptr<Session> s;
    ui::ScriptedHint hint;

    explicit Desk(const QList<int> &flags = fx::allPermissions())
    {
        s = home.startSession();
        fx::addOperator(*s, QStringLiteral("1"), QStringLiteral("Admin"), QStringLiteral("pw"), flags);
        // QVERIFY only returns from the constructor, so a failed login leaves the test running
        // with no operator logged in.
        QVERIFY(OperatorAuth::login(*s, QStringLiteral("1"), QStringLiteral("pw")).ok);
    }
    // Same helper as in the room tests, with no bound parameters.
    QStringList column(const QString &sql) const
    {
        QStringList out;
        QSqlQuery q = s->dm.exec(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

// Finds a child widget of type T by its objectName.
template <typename T> T *c(QWidget *w, const char *name) { return wt::child<T>(w, QString::fromLatin1(name)); }

void click(QWidget *w, const char *name) { QTest::mouseClick(c<QPushButton>(w, name), Qt::LeftButton); }

// Clicks the centre of the row's first cell; with twice set, the single click is followed by a
// double click, as a user's would be.
void clickCell(QTableWidget *g, int row, bool twice = false)
{
    const QPoint at = g->visualItemRect(g->item(row, 0)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}

// Key of the last recorded hint, or an empty string when none was recorded.
QString lastKey(const ui::ScriptedHint &h) { return h.keys().value(h.keys().size() - 1); }

// Reads the first column of every row; each row must have an item there.
QStringList gridColumn(QTableWidget *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->item(r, 0)->text();
    return out;
}

}  // namespace

class TestSetupWindows : public QObject {
    Q_OBJECT

private slots:
    // Saving is only possible after bitbtn8 starts an add: it enables the number field and
    // disables itself until the save.
    void roomRangeThroughTheRoomTab()
    {
        Desk d;
        TFmSystemSet w(*d.s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(c<QTabWidget>(&w, "PageControl1")->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
        QVERIFY(!c<QLineEdit>(&w, "Edit2")->isEnabled());

        click(&w, "bitbtn8");
        QVERIFY(c<QLineEdit>(&w, "Edit2")->isEnabled());
        QVERIFY(!c<QPushButton>(&w, "bitbtn8")->isEnabled());
        // Saving without a building is refused with the error icon.
        click(&w, "bitbtn10");
        QVERIFY(d.hint.keys().contains(QStringLiteral("Msg7")));
        QCOMPARE(d.hint.boxes.last().icon, HintIcon::Error);
        d.hint.clear();

        // The number fields drop the trailing x, so the range is 0101..0110, ten rooms;
        // RadioButton16 is the type that stores RoomtypeA "1".
        c<QComboBox>(&w, "ComboBox5")->setEditText(QStringLiteral("Main"));
        QTest::keyClicks(c<QLineEdit>(&w, "Edit2"), QStringLiteral("0101"));
        QTest::keyClicks(c<QLineEdit>(&w, "Edit3"), QStringLiteral("0110x"));  // the x is not taken
        fx::choose(c<QComboBox>(&w, "ComboBox1"),
                   d.s->text(QStringLiteral("RadioButton"), QStringLiteral("RadioButton16")));
        click(&w, "bitbtn10");
        QVERIFY2(d.hint.boxes.isEmpty(), qPrintable(d.hint.texts().join(QLatin1Char('|'))));

        QCOMPARE(d.column(QStringLiteral("SELECT Room_name FROM room ORDER BY Room_name")).size(), 10);
        QCOMPARE(d.column(QStringLiteral("SELECT floor_name || '/' || floor_addr FROM floor")), QStringList{"01/1"});
        QCOMPARE(d.column(QStringLiteral("SELECT DISTINCT RoomtypeA FROM room")), QStringList{"1"});
        auto *grid = c<QTableWidget>(&w, "DBGrid_Room");
        QCOMPARE(grid->rowCount(), 10);
        QCOMPARE(grid->item(9, 0)->text(), QStringLiteral("0110"));
        // After the save, the form shows the floor, building and building address of what was
        // stored, and the buttons return to their idle state.
        QCOMPARE(c<QLineEdit>(&w, "Edit20")->text(), QStringLiteral("01"));
        QCOMPARE(c<QComboBox>(&w, "ComboBox6")->currentText(), QStringLiteral("Main"));
        QCOMPARE(c<QLineEdit>(&w, "edtBuildingInHardset")->text(), QStringLiteral("1"));
        QVERIFY(c<QPushButton>(&w, "bitbtn8")->isEnabled());
        QVERIFY(!c<QPushButton>(&w, "bitbtn10")->isEnabled());
        QVERIFY(!c<QLineEdit>(&w, "Edit2")->isEnabled());
        QVERIFY(w.hasRooms());

        // One room deleted by its row; then the floor, which takes the building with it.
        clickCell(grid, 1);
        QVERIFY(c<QPushButton>(&w, "bitbtn9")->isEnabled());
        d.hint.answers << ui::Answer::Yes;
        click(&w, "bitbtn9");
        QCOMPARE(lastKey(d.hint), QStringLiteral("Msg15"));
        QCOMPARE(gridColumn(grid).size(), 9);
        QVERIFY(!gridColumn(grid).contains(QStringLiteral("0102")));

        // Floor 01 is Main's only floor, so deleting it also removes the building and empties the
        // chooser.
        fx::choose(c<QComboBox>(&w, "ComboBox7"), QStringLiteral("01"));
        d.hint.answers << ui::Answer::Yes;
        wt::child<QAction>(&w, QStringLiteral("DelRoomNo"))->trigger();
        QCOMPARE(d.s->dm.rowCount(QStringLiteral("room")), 0);
        QCOMPARE(d.s->dm.rowCount(QStringLiteral("building")), 0);
        QCOMPARE(c<QComboBox>(&w, "ComboBox6")->currentText(), QString());
        QVERIFY(!w.hasRooms());
    }

    void subroomShownFromAClickedRoom()
    {
        Desk d;
        fx::addBuilding(*d.s, QStringLiteral("Main"));
        fx::addFloor(*d.s, QStringLiteral("Main"), QStringLiteral("1"));
        // A room with sub-room A is inserted directly, so the window opens with a stored sub-room.
        d.s->dm.exec(QStringLiteral("INSERT INTO room(id,Building_name,Floor_name,Room_name,Subroom,Room_addr,Roomtype)"
                                    " VALUES('5','Main','1','101','A','01','Suite')"));
        TFmSystemSet w(*d.s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *box = c<QGroupBox>(&w, "GroupBox1");
        QVERIFY(box->isHidden());
        clickCell(c<QTableWidget>(&w, "DBGrid_Room"), 0);
        QVERIFY(!box->isHidden());
        QVERIFY(c<QWidget>(&w, "RadioButtonA")->property("checked").toBool());
        // Clicking that room shows the sub-room group with its letter checked, and the radio is
        // disabled.
        QVERIFY(!c<QWidget>(&w, "RadioButtonA")->isEnabled());

        // Adding with the group shown: the letter of the clicked room is taken; after a save the
        // letter must be chosen again.
        click(&w, "bitbtn8");
        QTest::keyClicks(c<QLineEdit>(&w, "Edit2"), QStringLiteral("102"));
        click(&w, "bitbtn10");
        QVERIFY(d.hint.boxes.isEmpty());
        click(&w, "bitbtn8");
        QTest::keyClicks(c<QLineEdit>(&w, "Edit2"), QStringLiteral("103"));
        // After the first save, the letter is cleared, so the second save is refused with Msg13
        // alone.
        click(&w, "bitbtn10");
        QCOMPARE(d.hint.keys(), QStringList{"Msg13"});
        auto *radioC = c<QWidget>(&w, "RadioButtonC");
        // Clicks near the left edge of the radio, where its indicator is, rather than at its
        // centre.
        QTest::mouseClick(radioC, Qt::LeftButton, {}, QPoint(8, radioC->height() / 2));
        click(&w, "bitbtn10");
        QCOMPARE(d.column(QStringLiteral("SELECT Room_name || Subroom FROM room ORDER BY Room_name")),
                 QStringList({"101A", "102A", "103C"}));
    }

    void groupTab()
    {
        Desk d;
        fx::addBuilding(*d.s, QStringLiteral("Main"));
        fx::addFloor(*d.s, QStringLiteral("Main"), QStringLiteral("1"));
        for (const char *r : {"101", "102", "103"})
            fx::addRoom(*d.s, QStringLiteral("Main"), QStringLiteral("1"), QString::fromLatin1(r));
        TFmSystemSet w(*d.s);
        w.show();
        // Tab index 2 holds the group page; the offered grid fills only once a building is chosen.
        c<QTabWidget>(&w, "PageControl1")->setCurrentIndex(2);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fx::choose(c<QComboBox>(&w, "ComboBox2"), QStringLiteral("Main"));
        auto *offered = c<QTableWidget>(&w, "DBGrid_GroupRoom");
        QCOMPARE(gridColumn(offered), QStringList({"101", "102", "103"}));
        clickCell(offered, 0, true);
        clickCell(offered, 2, true);
        // Room 101 is double-clicked twice but still appears once, so the group list holds 101 and
        // 103.
        clickCell(offered, 0, true);
        QCOMPARE(c<QListWidget>(&w, "ListView_Group")->count(), 2);
        c<QComboBox>(&w, "ComboBox8")->setEditText(QStringLiteral("Lobby"));
        // The group name is stored with "(1)" appended, and the tree shows it as one entry with
        // two rooms.
        click(&w, "bitbtn10_2");
        QCOMPARE(
            d.column(QStringLiteral("SELECT group_room FROM groups WHERE group_name='Lobby(1)' ORDER BY group_room")),
            QStringList({"101", "103"}));
        auto *tree = c<QTreeWidget>(&w, "TreeView_group");
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Lobby(1)"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);

        // Delete with nothing chosen, then one room of the group.
        auto *del = wt::child<QAction>(&w, QStringLiteral("DelGroupRoomNo"));
        // The action is enabled by hand so it runs with no tree item chosen, which gives Msg40.
        del->setEnabled(true);
        del->trigger();
        QCOMPARE(lastKey(d.hint), QStringLiteral("Msg40"));
        QTreeWidgetItem *room = tree->topLevelItem(0)->child(1);
        tree->setCurrentItem(room);
        // The click is emitted directly, since setCurrentItem alone does not raise itemClicked.
        emit tree->itemClicked(room, 0);
        d.hint.answers << ui::Answer::Ok;
        del->trigger();
        // The confirmation text names the group and the room; the queued Ok lets the delete go
        // ahead, leaving only 101.
        QVERIFY(d.hint.texts().value(d.hint.texts().size() - 1).endsWith(QStringLiteral(" 'Lobby(1) (103) '?")));
        QCOMPARE(d.column(QStringLiteral("SELECT group_room FROM groups")), QStringList{"101"});
    }

    void operatorsAndPermissions()
    {
        Desk d({1, 2, 3});  // F1 without F7
        TFmSystemSet w(*d.s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *tabs = c<QTabWidget>(&w, "PageControl1");
        tabs->setCurrentIndex(3);
        // The stored password is never shown.
        QCOMPARE(c<QLineEdit>(&w, "Edit12")->text(), QStringLiteral("1"));
        QCOMPARE(c<QLineEdit>(&w, "Edit15")->text(), QString());
        click(&w, "bitbtn8_1");
        QTest::keyClicks(c<QLineEdit>(&w, "Edit12"), QStringLiteral("2"));
        QTest::keyClicks(c<QLineEdit>(&w, "Edit13"), QStringLiteral("Ann"));
        QTest::keyClicks(c<QLineEdit>(&w, "Edit15"), QStringLiteral("secret"));
        click(&w, "bitbtn10_4");
        // The new operator's password is stored as a hash, not as typed.
        QVERIFY(OperatorAuth::isHash(
            d.s->dm.lookup(QStringLiteral("SELECT staff_passwrd FROM staff WHERE staff_ID='2'"), {}, "staff_passwrd")));
        QCOMPARE(c<QTableWidget>(&w, "DBGrid5")->rowCount(), 2);

        // On tab 5, with these flags, two permission boxes are hidden; CheckBox1 checks ChekBx14
        // along with it, yet the save gives Msg34 and stores no permission rows.
        tabs->setCurrentIndex(5);
        QVERIFY(c<QCheckBox>(&w, "ChekBx9")->isHidden());
        QVERIFY(c<QCheckBox>(&w, "ChekBx10")->isHidden());
        fx::choose(c<QComboBox>(&w, "ComboBox4"), QStringLiteral("2[ Ann ]"));
        QTest::mouseClick(c<QCheckBox>(&w, "CheckBox1"), Qt::LeftButton);
        QVERIFY(c<QCheckBox>(&w, "ChekBx14")->isChecked());
        click(&w, "bitbtn10_3");
        QCOMPARE(lastKey(d.hint), QStringLiteral("Msg34"));
        QCOMPARE(d.column(QStringLiteral("SELECT count(*) FROM permission WHERE staff_ID='2'")), QStringList{"0"});
    }

    void doorNamesAndParameters()
    {
        Desk d;
        TFmSystemSet w(*d.s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *tabs = c<QTabWidget>(&w, "PageControl1");
        tabs->setCurrentIndex(1);
        auto *list = c<QListWidget>(&w, "ListView_VipAccess");
        // The door list has eight entries; the first and last cannot be renamed, so the rename
        // button stays disabled for them.
        QCOMPARE(list->count(), 8);
        for (int row : {0, 7}) {
            list->setCurrentRow(row);
            emit list->itemClicked(list->item(row));
            QVERIFY(!c<QPushButton>(&w, "bitbtn6")->isEnabled());
        }
        list->setCurrentRow(2);
        emit list->itemClicked(list->item(2));
        click(&w, "bitbtn6");
        auto *edit = c<QLineEdit>(&w, "Edit4");
        edit->setText(QStringLiteral("Roof bar"));
        d.hint.answers << ui::Answer::Yes;
        click(&w, "bitbtn10_1");
        // The list shows entries numbered from 1, so row 2 reads "3. "; the new name is also
        // written to the catalogue as CheckBox3.
        QCOMPARE(list->item(2)->text(), QStringLiteral("3. Roof bar"));
        QCOMPARE(d.s->text(QStringLiteral("CheckBox"), QStringLiteral("CheckBox3")), QStringLiteral("Roof bar"));

        tabs->setCurrentIndex(4);
        // The typed text is added to the existing "Hotel", and the setting is saved as it is
        // typed, with no save button.
        QTest::keyClicks(c<QLineEdit>(&w, "Edit16"), QStringLiteral(" Inn"));
        QCOMPARE(d.s->settings.value(QStringLiteral("HotelNm")), QStringLiteral("Hotel Inn"));
    }

    void locationPicker()
    {
        Desk d;
        fx::addBuilding(*d.s, QStringLiteral("Main"));
        for (int f = 1; f <= 9; ++f)
            fx::addFloor(*d.s, QStringLiteral("Main"), QString::number(f));
        QListWidget floors;
        floors.addItem(QStringLiteral("1"));
        // The target list already holds floor 1 before the picker opens on it.
        TFmShowData picker(*d.s, PickerMode::StaffFloor);
        picker.setTargetList(&floors);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QVERIFY(!c<QCheckBox>(&picker, "CheckBox15")->isHidden());
        clickCell(c<QTableWidget>(&picker, "DBGrid1"), 0);
        QCOMPARE(d.s->currentBuilding, QStringLiteral("Main"));
        auto *lower = c<QTableWidget>(&picker, "DBGrid2");
        QCOMPARE(lower->rowCount(), 9);
        for (int r = 0; r < 9; ++r)
            clickCell(lower, r, true);
        // Double-clicking all nine floors leaves eight entries in the list, and a single Msg39
        // hint with text ending "[8]" reports it.
        QCOMPARE(floors.count(), 8);
        QCOMPARE(d.hint.keys(), QStringList{"Msg39"});
        QVERIFY(d.hint.texts().value(d.hint.texts().size() - 1).endsWith(QStringLiteral("[8]")));

        TFmShowBuilding buildings(*d.s);
        d.s->currentBuilding.clear();
        buildings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&buildings));
        // Clicking a building sets the session's current building and hides the window.
        clickCell(c<QTableWidget>(&buildings, "DBGrid1"), 0);
        QCOMPARE(d.s->currentBuilding, QStringLiteral("Main"));
        QVERIFY(!buildings.isVisible());
    }

    void openedFromTheMainMenu()
    {
        Desk d;
        TFmMain main(*d.s);
        main.show();
        QStringList opened;
        // The settings window adds a building; the main window's chooser shows it afterwards.
        wt::whenModal([&](QWidget *w) {
            opened << w->objectName();
            click(w, "bitbtn8");
            c<QComboBox>(w, "ComboBox5")->setEditText(QStringLiteral("Tower"));
            QTest::keyClicks(c<QLineEdit>(w, "Edit2"), QStringLiteral("301"));
            fx::choose(c<QComboBox>(w, "ComboBox1"),
                       d.s->text(QStringLiteral("RadioButton"), QStringLiteral("RadioButton17")));
            click(w, "bitbtn10");
            // bitbtn2 closes the settings window after the save of Tower with room 301 and the
            // plain type.
            click(w, "bitbtn2");
        });
        wt::child<QAction>(&main, QStringLiteral("m1"))->trigger();
        wt::whenModal([&](QWidget *w) {
            opened << w->objectName();
            static_cast<QDialog *>(w)->accept();
        });
        wt::child<QAction>(&main, QStringLiteral("m9"))->trigger();
        QCOMPARE(opened, QStringList({"TFmSystemSet", "TFmAbout"}));
        // The main window's building chooser lists Tower once the settings window has closed.
        QVERIFY(wt::child<QComboBox>(&main, QStringLiteral("ComboBox1"))->findText(QStringLiteral("Tower")) >= 0);
    }

    void about()
    {
        Desk d;
        QString opened;
        // Replaces the link opener with one that only records the link, so no browser is started.
        TFmAbout::linkOpener() = [&](const QString &link) { opened = link; };
        TFmAbout w(*d.s);
        QCOMPARE(w.windowTitle(), d.s->text(QStringLiteral("Menu"), QStringLiteral("m9")));
        QCOMPARE(c<QLabel>(&w, "Label9")->text(), d.s->text(QStringLiteral("label"), QStringLiteral("lb26")) +
                                                      QStringLiteral(" ") + d.s->settings.value(QStringLiteral("Ver")));
        QCOMPARE(c<QPlainTextEdit>(&w, "Memo1")->toPlainText().split(QLatin1Char('\n')),
                 d.s->settings.language()->GetXmlList(QStringLiteral("List"), QStringLiteral("ContactList")));
        // The "#" link opens the website address from the catalogue, not the link text itself.
        emit c<QLabel>(&w, "lb30")->linkActivated(QStringLiteral("#"));
        QCOMPARE(opened, d.s->text(QStringLiteral("System"), QStringLiteral("WebSite")));
    }
};

QTEST_MAIN(TestSetupWindows)
#include "test_setup_windows.moc"
