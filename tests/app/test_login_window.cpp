// Start-up and the login dialog.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/login_window.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "app/startup_window.h"
#include "settings/my_xml.h"
#include "support/app_fixtures.h"
#include "support/temp_home.h"
#include "support/window_helpers.h"
#include "ui/hint.h"

namespace {

// A second catalogue whose words differ from the shipped ones.
const QByteArray kZed = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
  <Message><Msg33>Zed wrong</Msg33></Message>
  <Menu><m12>Zed login</m12></Menu>
  <label><lb20>Zed operator</lb20><Password>Zed password</Password><Language>Zed language</Language></label>
  <bitbtn><OK>Zed OK</OK><Close>Zed close</Close></bitbtn>
</Language>
)";

// Reads one key back from config.xml in the temporary home, so a test can check what the dialog
// stored. The result is empty when TMyXml::Create fails.
QString configValue(const TempHome &home, const QString &key)
{
    auto x = TMyXml::Create(home.path(), QStringLiteral("config.xml"), false);
    return x ? x.value()->GetXmlText({}, key) : QString();
}

}  // namespace

// Each test builds its own TempHome and session. Most install a ScriptedHint before the dialog
// exists, so every box and answer goes through hint instead of a real window.
class TestLoginWindow : public QObject {
    Q_OBJECT

private slots:
    void wrongPasswordKeepsTheDialogOpen()
    {
        TempHome home;
        auto s = home.startSession();
        fx::addOperator(*s, QStringLiteral("001"), QStringLiteral("Ann"), QStringLiteral("pw"), fx::allPermissions());
        ui::ScriptedHint hint;
        TFmLogin dlg(*s);
        dlg.show();
        // An operator already exists, so the dialog opens as an ordinary login and not as first
        // start.
        QVERIFY(!dlg.firstStart());
        auto *edit1 = wt::child<QLineEdit>(&dlg, "Edit1");
        auto *edit2 = wt::child<QLineEdit>(&dlg, "Edit2");
        QCOMPARE(edit2->echoMode(), QLineEdit::Password);

        edit1->setText(QStringLiteral("001"));
        edit2->setText(QStringLiteral("wrong"));
        edit1->setFocus();
        // keyClick delivers the Return to edit2 itself, so this counts as Return in the password
        // field even though focus was put in edit1.
        QTest::keyClick(edit2, Qt::Key_Return);
        // A wrong password gives exactly one box: key Msg33, error icon, default caption.
        QCOMPARE(hint.keys(), QStringList{QStringLiteral("Msg33")});
        QCOMPARE(hint.boxes[0].icon, HintIcon::Error);
        QCOMPARE(hint.boxes[0].caption, QStringLiteral("Hint"));
        QVERIFY(dlg.isVisible());
        // A failed attempt leaves the session with no operator.
        QVERIFY(s->OperatorID.isEmpty());

        // Enter in the number field moves on rather than logging in.
        QTest::keyClick(edit1, Qt::Key_Return);
        // Still one box: Return in the number field attempted no login.
        QCOMPARE(hint.boxes.size(), 1);

        // Blanks around both are ignored.
        edit1->setText(QStringLiteral("  001 "));
        edit2->setText(QStringLiteral(" pw  "));
        QTest::keyClick(edit2, Qt::Key_Return);
        // Leading and trailing blanks are trimmed from both fields before the check, so "  001 "
        // and " pw  " log Ann in.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(s->OperatorID, QStringLiteral("001"));
        QCOMPARE(s->OperatorName, QStringLiteral("Ann"));
    }

    void languageSwitchRecaptionsAtOnce()
    {
        TempHome home;
        // The extra catalogue is written before the session starts, so it appears in the language
        // combo.
        home.write(QStringLiteral("lang/Zed.xml"), kZed);
        auto s = home.startSession();
        fx::addOperator(*s, QStringLiteral("001"), QStringLiteral("Ann"), QStringLiteral("pw"), {});
        ui::ScriptedHint hint;
        TFmLogin dlg(*s);
        QSignalSpy changed(&dlg, &TFmLogin::languageChanged);
        dlg.show();
        auto *combo = wt::child<QComboBox>(&dlg, "cmbLanguage");
        QCOMPARE(combo->currentText(), QStringLiteral("English"));
        QVERIFY(combo->findText(QStringLiteral("Zed")) >= 0);

        fx::choose(combo, QStringLiteral("Zed"));
        // One languageChanged emission for one switch.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(wt::child<QLabel>(&dlg, "lblUserName")->text(), QStringLiteral("Zed operator"));
        QCOMPARE(wt::child<QPushButton>(&dlg, "btnOK")->text(), QStringLiteral("Zed OK"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Zed login"));
        // The session's own label follows the new catalogue, and the choice is saved as
        // DefaultLang for the next start.
        QCOMPARE(s->LanguageLabel, QStringLiteral("Zed language"));
        QCOMPARE(configValue(home, QStringLiteral("DefaultLang")), QStringLiteral("Zed"));
        // Later messages speak the new language too.
        wt::child<QLineEdit>(&dlg, "Edit1")->setText(QStringLiteral("nobody"));
        wt::child<QPushButton>(&dlg, "btnOK")->click();
        QCOMPARE(hint.boxes.last().text, QStringLiteral("Zed wrong"));
    }

    void upgradeTwice()
    {
        TempHome home;
        auto s = home.startSession();
        ui::ScriptedHint hint;
        {
            TFmLogin dlg(*s);
            dlg.show();
            QVERIFY(!wt::child<QPushButton>(&dlg, "btnupgrade")->isVisible());
        }
        // After the two room columns and the BleLogin table are dropped, a newly made dialog shows
        // the upgrade button.
        s->dm.exec(QStringLiteral("ALTER TABLE room DROP COLUMN lockId"));
        s->dm.exec(QStringLiteral("ALTER TABLE room DROP COLUMN lockMac"));
        s->dm.exec(QStringLiteral("DROP TABLE BleLogin"));
        TFmLogin dlg(*s);
        dlg.show();
        auto *up = wt::child<QPushButton>(&dlg, "btnupgrade");
        QVERIFY(up->isVisible());
        // The button's caption equals its object name.
        QCOMPARE(up->text(), QStringLiteral("btnupgrade"));
        up->click();
        up->click();
        // The first click upgrades and the second finds nothing to do. Both boxes are fixed texts
        // under a fixed caption, not catalogue keys.
        QCOMPARE(hint.texts(), (QStringList{QStringLiteral("升级成功"), QStringLiteral("不需要")}));
        QCOMPARE(hint.boxes[0].caption, QStringLiteral("提示"));
        QCOMPARE(hint.boxes[1].caption, QStringLiteral("提示"));
        // The button stays visible after upgrading; it is checked again only when the dialog is
        // next shown.
        QVERIFY(up->isVisible());
        // The upgrade leaves a BleLogin row for username F whose userpwd is F.
        QCOMPARE(s->dm.lookup(QStringLiteral("SELECT * FROM BleLogin WHERE username='F'"), {}, QStringLiteral("userpwd")),
                 QStringLiteral("F"));
        dlg.hide();
        // Hiding and showing again re-checks the schema, which is now current, so the button is
        // hidden.
        dlg.show();
        QVERIFY(!up->isVisible());
    }

    void firstStartCreatesTheOperatorThenLogsIn()
    {
        TempHome home;
        auto s = home.startSession();
        ui::ScriptedHint hint;
        TFmLogin dlg(*s);
        dlg.show();
        // The staff table is empty, so the dialog opens for first start with its own title and the
        // confirmation field.
        QVERIFY(dlg.firstStart());
        QCOMPARE(dlg.windowTitle(), s->text(QStringLiteral("FirstStart"), QStringLiteral("Title")));
        auto *confirm = wt::child<QLineEdit>(&dlg, "edtConfirm");
        QVERIFY(confirm->isVisible());
        wt::child<QLineEdit>(&dlg, "Edit1")->setText(QStringLiteral("1"));
        wt::child<QLineEdit>(&dlg, "edtName")->setText(QStringLiteral("Manager"));
        wt::child<QLineEdit>(&dlg, "Edit2")->setText(QStringLiteral("abc"));
        confirm->setText(QStringLiteral("abd"));
        // A confirmation that differs from the password gives the Mismatch box and creates no
        // operator; the staff table stays empty.
        QTest::keyClick(confirm, Qt::Key_Return);
        QCOMPARE(hint.keys().last(), QStringLiteral("Mismatch"));
        QVERIFY(FirstOperator_needed(*s));

        wt::child<QLineEdit>(&dlg, "Edit2")->setText(QStringLiteral("abc"));
        confirm->setText(QStringLiteral("abc"));
        wt::child<QPushButton>(&dlg, "btnOK")->click();
        // A successful creation gives an information box, then switches to an ordinary login. It
        // keeps the number and clears the password, so the new operator must type it again.
        QCOMPARE(hint.keys().last(), QStringLiteral("Created"));
        QCOMPARE(hint.boxes.last().icon, HintIcon::Information);
        QVERIFY(!dlg.firstStart());
        QVERIFY(!confirm->isVisible());
        QVERIFY(dlg.isVisible());
        QCOMPARE(wt::child<QLineEdit>(&dlg, "Edit1")->text(), QStringLiteral("1"));
        QVERIFY(wt::child<QLineEdit>(&dlg, "Edit2")->text().isEmpty());

        wt::child<QLineEdit>(&dlg, "Edit2")->setText(QStringLiteral("abc"));
        wt::child<QPushButton>(&dlg, "btnOK")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(s->OperatorName, QStringLiteral("Manager"));
        // The first operator holds permission F14.
        QVERIFY(s->hasPermission(QStringLiteral("F14")));

        // The next time the dialog opens it is an ordinary login.
        TFmLogin again(*s);
        again.show();
        QVERIFY(!again.firstStart());
    }

    void closeButtonAsksToEnd()
    {
        TempHome home;
        auto s = home.startSession();
        TFmLogin dlg(*s);
        dlg.show();
        wt::child<QPushButton>(&dlg, "btnClose")->click();
        // Close marks closeRequested and rejects the dialog rather than accepting it.
        QVERIFY(dlg.closeRequested());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void secondCopyEndsWithoutAMainWindow()
    {
        TempHome home;
        QTemporaryDir lockDir;
        SingleInstance first(lockDir.path());
        // first holds the lock in lockDir, so the run below finds another copy already running.
        QVERIFY(first.acquire());
        ui::ScriptedHint hint;
        Startup::Options o;
        o.programFolder = home.path();
        o.lockFolder = lockDir.path();
        // The run returns 1 after one box with SingleInstance::kMessage, caption Error and an
        // error icon.
        QCOMPARE(Startup::run(o, home.clock, home.random), 1);
        QCOMPARE(hint.texts(), QStringList{SingleInstance::kMessage});
        QCOMPARE(hint.boxes[0].caption, QStringLiteral("Error"));
        QCOMPARE(hint.boxes[0].icon, HintIcon::Error);
        // No top-level widget is a main or login window, so the run ended before creating either.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TFmMain *>(w) && !qobject_cast<TFmLogin *>(w));
    }

    void startFailuresEndTheProgram()
    {
        // Both runs below share one lock folder and one ScriptedHint, and each ends with exit code
        // 1.
        QTemporaryDir lockDir;
        ui::ScriptedHint hint;
        Startup::Options o;
        o.lockFolder = lockDir.path();
        {
            TempHome home;
            // The configured database path points at a file that does not exist; the run reports
            // Msg1 with a warning icon.
            home.setSetting(QStringLiteral("DbasePth"), home.file(QStringLiteral("db/missing.db")));
            o.programFolder = home.path();
            QCOMPARE(Startup::run(o, home.clock, home.random), 1);
            QCOMPARE(hint.boxes.last().key, QStringLiteral("Msg1"));
            QCOMPARE(hint.boxes.last().icon, HintIcon::Warning);
            // The path is set back to the default for the next start.
            QCOMPARE(configValue(home, QStringLiteral("DbasePth")), home.file(QStringLiteral("db/dabase.db")));
        }
        {
            TempHome home;
            // English.xml and then every remaining file in lang are removed, so no catalogue
            // exists. The box therefore carries a fixed English text rather than a key.
            QFile::remove(home.file(QStringLiteral("lang/English.xml")));
            for (const QString &f : QDir(home.file(QStringLiteral("lang"))).entryList(QDir::Files))
                QFile::remove(home.file(QStringLiteral("lang/") + f));
            o.programFolder = home.path();
            QCOMPARE(Startup::run(o, home.clock, home.random), 1);
            QCOMPARE(hint.boxes.last().text, QStringLiteral("Language file was not found!"));
            QCOMPARE(hint.boxes.last().icon, HintIcon::Error);
        }
        // The lock went with the run that held it.
        SingleInstance later(lockDir.path());
        QVERIFY(later.acquire());
    }

private:
    // No staff rows means the first operator still has to be created.
    static bool FirstOperator_needed(const Session &s) { return s.dm.rowCount(QStringLiteral("staff")) == 0; }
};

QTEST_MAIN(TestLoginWindow)
#include "test_login_window.moc"
