/*
 * Checks operator accounts, the permission rows that go with them, system parameters and door
 * names. Most tests start from withAdmin, which stores operator 1 with the chosen flags and makes
 * it the session's operator; OperatorSetup and PermissionSetup then act as that operator.
 * Permission rows are matched two ways in these checks: PermissionSetup::flagsFor looks a row up
 * by operator name, while Get_permissionFS asks what a given operator number is granted. The tests
 * pin down how these two views differ after operators are deleted, renamed or their numbers
 * reused. The last two tests check that parameters and door names are written straight to files in
 * the test home.
 */
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

#include "app/operator_auth.h"
#include "setup/operator_setup.h"
#include "setup/system_params.h"
#include "support/temp_home.h"

namespace {

// Turns 1-based flag numbers into a Flags value: only({2, 3, 14}) sets indexes 1, 2 and 13 and
// leaves the others false.
PermissionSetup::Flags only(std::initializer_list<int> flags)
{
    PermissionSetup::Flags f{};
    for (int n : flags)
        f[size_t(n - 1)] = true;
    return f;
}

// An operator "admin" holding the given flags, logged in.
std::unique_ptr<Session> withAdmin(TempHome &home, std::initializer_list<int> flags)
{
    // Operator 1 is saved first with password pw; its permission row is then written by hand, so
    // its flags do not depend on PermissionSetup.
    auto s = home.startSession();
    OperatorSetup::save(
        *s, {OperatorEditMode::Add, QStringLiteral("1"), QStringLiteral("Admin"), {}, QStringLiteral("pw")});
    QString cols = QStringLiteral("staff_ID,staff_Name"), marks = QStringLiteral("'1','Admin'");
    // Adds one column and one value per flag: flags {1, 7} give INSERT INTO
    // permission(staff_ID,staff_Name,F1,F7) VALUES('1','Admin',1,1).
    for (int n : flags) {
        cols += QStringLiteral(",F%1").arg(n);
        marks += QStringLiteral(",1");
    }
    s->dm.exec(QStringLiteral("INSERT INTO permission(") + cols + QStringLiteral(") VALUES(") + marks +
               QLatin1Char(')'));
    // Later calls in the test act as this operator.
    s->OperatorID = QStringLiteral("1");
    return s;
}

QString storedPassword(const Session &s, const QString &id)
{
    return s.dm.lookup(QStringLiteral("SELECT staff_passwrd FROM staff WHERE staff_ID=?"), {id},
                       QStringLiteral("staff_passwrd"));
}

QString fileText(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file reads as an empty string, so contains checks on it then fail.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class TestOperators : public QObject {
    Q_OBJECT

private slots:
    void operators_data() { TESSAVANE_DB_ENGINES() }
    void operators()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = withAdmin(home, {1, 7});
        // The id " 7 " is trimmed: the stored password and the login below are found under 7.
        QVERIFY(OperatorSetup::save(*s, {OperatorEditMode::Add, QStringLiteral(" 7 "), QStringLiteral("Ann"),
                                         QStringLiteral("A-7"), QStringLiteral("secret")})
                    .ok);
        // The password is kept as a hash and logs in.
        QVERIFY(OperatorAuth::isHash(storedPassword(*s, QStringLiteral("7"))));
        QVERIFY(OperatorAuth::login(*s, QStringLiteral("7"), QStringLiteral("secret")).ok);

        // A number that exists: "'7' " + Msg28, nothing stored.
        const Outcome dup = OperatorSetup::save(
            *s, {OperatorEditMode::Add, QStringLiteral("7"), QStringLiteral("Bob"), {}, QStringLiteral("x")});
        QVERIFY(!dup.ok);
        QCOMPARE(dup.key, QStringLiteral("Msg28"));
        QCOMPARE(dup.prefix, QStringLiteral("'7' "));
        QCOMPARE(dup.icon, HintIcon::Warning);
        QCOMPARE(OperatorSetup::list(*s).size(), 2);
        // Two operators are listed, the admin and then Ann.
        QCOMPARE(OperatorSetup::list(*s).at(1).name, QStringLiteral("Ann"));

        // Editing with an empty password field keeps the stored one; a new one replaces it.
        QVERIFY(OperatorSetup::save(*s, {OperatorEditMode::Edit, QStringLiteral("7"), QStringLiteral("Anna"),
                                         QStringLiteral("A-8"), QStringLiteral("  ")})
                    .ok);
        QVERIFY(OperatorAuth::login(*s, QStringLiteral("7"), QStringLiteral("secret")).ok);
        QCOMPARE(s->OperatorName, QStringLiteral("Anna"));
        QVERIFY(
            OperatorSetup::save(
                *s, {OperatorEditMode::Edit, QStringLiteral("7"), QStringLiteral("Anna"), {}, QStringLiteral("new")})
                .ok);
        QVERIFY(!OperatorAuth::login(*s, QStringLiteral("7"), QStringLiteral("secret")).ok);
        QVERIFY(OperatorAuth::login(*s, QStringLiteral("7"), QStringLiteral("new")).ok);

        // The question quotes the id as shown here, given " 7 " as typed.
        QCOMPARE(OperatorSetup::deleteQuestion(QStringLiteral(" 7 ")).suffix, QStringLiteral(" '7 '?"));
        // remove reports one deleted operator.
        QCOMPARE(OperatorSetup::remove(*s, QStringLiteral("7")), 1);
        QVERIFY(!OperatorSetup::exists(*s, QStringLiteral("7")));
    }

    void permissions_data() { TESSAVANE_DB_ENGINES() }
    void permissions()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = withAdmin(home, {1, 7});
        OperatorSetup::save(*s, {OperatorEditMode::Add, QStringLiteral("5"), QStringLiteral("Ann"), {}, {}});
        OperatorSetup::save(*s, {OperatorEditMode::Add, QStringLiteral("3"), QStringLiteral("Ann"), {}, {}});
        const QList<OperatorChoice> choices = PermissionSetup::operatorChoices(*s);
        // Each choice label joins the number and the name; nameFromChoice gets the name back, and
        // a bare number gives an empty name.
        QCOMPARE(choices.at(1).label, QStringLiteral("3[ Ann ]"));
        QCOMPARE(PermissionSetup::nameFromChoice(choices.at(2).label), QStringLiteral("Ann"));
        QCOMPARE(PermissionSetup::nameFromChoice(QStringLiteral("5")), QString());

        // Two operators of one name share one row, stored under the number that sorts first.
        const Result<QString> saved = PermissionSetup::save(*s, QStringLiteral("Ann"), only({2, 3, 14}));
        QVERIFY(saved.ok());
        QCOMPARE(saved.value(), QStringLiteral("3"));
        // Two rows: the admin's and the one for Ann.
        QCOMPARE(s->dm.rowCount(QStringLiteral("permission")), 2);
        QVERIFY(s->dm.Get_permissionFS(QStringLiteral("3"), QStringLiteral("F2")));
        QVERIFY(!s->dm.Get_permissionFS(QStringLiteral("5"), QStringLiteral("F2")));
        QVERIFY(PermissionSetup::flagsFor(*s, QStringLiteral("Ann")) == only({2, 3, 14}));

        // Saving again replaces the row.
        QVERIFY(PermissionSetup::save(*s, QStringLiteral("Ann"), only({4})).ok());
        QCOMPARE(s->dm.rowCount(QStringLiteral("permission")), 2);
        QVERIFY(PermissionSetup::flagsFor(*s, QStringLiteral("Ann")) == only({4}));

        // Deleting the operators leaves the row; a later operator of that name sees the flags, but
        // they grant nothing until saved under the new number.
        OperatorSetup::remove(*s, QStringLiteral("3"));
        OperatorSetup::remove(*s, QStringLiteral("5"));
        OperatorSetup::save(*s, {OperatorEditMode::Add, QStringLiteral("9"), QStringLiteral("Ann"), {}, {}});
        QVERIFY(PermissionSetup::flagsFor(*s, QStringLiteral("Ann")) == only({4}));
        QVERIFY(!s->dm.Get_permissionFS(QStringLiteral("9"), QStringLiteral("F4")));
        QVERIFY(PermissionSetup::save(*s, QStringLiteral("Ann"), only({4, 5})).ok());
        QVERIFY(s->dm.Get_permissionFS(QStringLiteral("9"), QStringLiteral("F5")));
        QVERIFY(PermissionSetup::flagsFor(*s, QStringLiteral("Ann")) == only({4, 5}));
        QVERIFY(PermissionSetup::flagsFor(*s, QStringLiteral("Nobody")) == PermissionSetup::Flags{});

        // A renamed operator keeps one row for its number.
        OperatorSetup::save(*s, {OperatorEditMode::Edit, QStringLiteral("9"), QStringLiteral("Bea"), {}, {}});
        QVERIFY(PermissionSetup::save(*s, QStringLiteral("Bea"), only({6})).ok());
        QCOMPARE(s->dm.lookup(QStringLiteral("SELECT count(*) AS n FROM permission WHERE staff_ID='9'"), {},
                              QStringLiteral("n")),
                 QStringLiteral("1"));
        QVERIFY(!s->dm.Get_permissionFS(QStringLiteral("9"), QStringLiteral("F5")));

        // A blank name is refused with Msg29.
        const Result<QString> noName = PermissionSetup::save(*s, QStringLiteral(" "), only({1}));
        QCOMPARE(noName.failure().key, QStringLiteral("Msg29"));
        QCOMPARE(noName.failure().icon, HintIcon::Warning);
    }

    void reusedNumber_data() { TESSAVANE_DB_ENGINES() }
    void reusedNumber()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        auto s = withAdmin(home, {1, 7});
        OperatorSetup::save(*s, {OperatorEditMode::Add, QStringLiteral("5"), QStringLiteral("Ann"), {}, {}});
        QVERIFY(PermissionSetup::save(*s, QStringLiteral("Ann"), only({1, 2, 7})).ok());
        OperatorSetup::remove(*s, QStringLiteral("5"));

        // Someone else given the freed number holds nothing, as the permission tab shows for them.
        QVERIFY(OperatorSetup::save(*s, {OperatorEditMode::Add, QStringLiteral("5"), QStringLiteral("Zed"), {}, {}}).ok);
        QVERIFY(PermissionSetup::flagsFor(*s, QStringLiteral("Zed")) == PermissionSetup::Flags{});
        for (const char *flag : {"F1", "F2", "F7"})
            QVERIFY2(!s->dm.Get_permissionFS(QStringLiteral("5"), QString::fromLatin1(flag)), flag);
        // The old row is still shown for a later operator of its name.
        QVERIFY(PermissionSetup::flagsFor(*s, QStringLiteral("Ann")) == only({1, 2, 7}));
        // A new Ann numbered 8 is shown Ann's old flags but is granted none of them.
        OperatorSetup::save(*s, {OperatorEditMode::Add, QStringLiteral("8"), QStringLiteral("Ann"), {}, {}});
        QVERIFY(PermissionSetup::flagsFor(*s, QStringLiteral("Ann")) == only({1, 2, 7}));
        QVERIFY(!s->dm.Get_permissionFS(QStringLiteral("8"), QStringLiteral("F2")));

        // The same operator entered again under its old number keeps its row.
        OperatorSetup::save(*s, {OperatorEditMode::Add, QStringLiteral("6"), QStringLiteral("Bob"), {}, {}});
        QVERIFY(PermissionSetup::save(*s, QStringLiteral("Bob"), only({3})).ok());
        OperatorSetup::remove(*s, QStringLiteral("6"));
        OperatorSetup::save(*s, {OperatorEditMode::Add, QStringLiteral("6"), QStringLiteral("Bob"), {}, {}});
        QVERIFY(s->dm.Get_permissionFS(QStringLiteral("6"), QStringLiteral("F3")));
    }

    void permissionsNeedF7_data() { TESSAVANE_DB_ENGINES() }
    void permissionsNeedF7()
    {
        QFETCH(bool, postgres);
        TempHome home(postgres);
        // The admin holds every flag but F7, so trying to grant itself F7 is refused with Msg34
        // and its stored row stays as it was.
        auto s = withAdmin(home, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14});
        const Result<QString> r = PermissionSetup::save(*s, QStringLiteral("Admin"), only({1, 7}));
        QVERIFY(!r.ok());
        QCOMPARE(r.failure().key, QStringLiteral("Msg34"));
        QVERIFY(!s->dm.Get_permissionFS(QStringLiteral("1"), QStringLiteral("F7")));
        QVERIFY(s->dm.Get_permissionFS(QStringLiteral("1"), QStringLiteral("F2")));
    }

    void parameters()
    {
        TempHome home;
        auto s = home.startSession();
        // The pattern the session has before any edit, compared after the edits.
        const QString before = s->settings.datePattern();
        // Each keystroke writes the file at once.
        QString typed;
        // Typing "dd.mm.yyyy" one character at a time: after each step config.xml must hold the
        // partial value, for example dd. after three characters.
        for (const QChar c : QStringLiteral("dd.mm.yyyy")) {
            typed += c;
            QVERIFY(SystemSetup::setParameter(*s, QStringLiteral("DateFormat"), typed));
            QVERIFY(fileText(home.file(QStringLiteral("config.xml")))
                        .contains(QStringLiteral("<DateFormat>") + typed + QStringLiteral("</DateFormat>")));
        }
        // The running program keeps its pattern until the next start.
        QCOMPARE(s->settings.datePattern(), before);
        // A new session reads the file and gets the full pattern.
        QCOMPARE(home.startSession()->settings.datePattern(), QStringLiteral("dd.mm.yyyy"));

        // The hotel name is trimmed before it is stored.
        QVERIFY(SystemSetup::setParameter(*s, QStringLiteral("HotelNm"), QStringLiteral("  Grand  ")));
        QCOMPARE(SystemSetup::parameters(*s).hotelName, QStringLiteral("Grand"));
        // The value X for DefaultLang is refused.
        QVERIFY(!SystemSetup::setParameter(*s, QStringLiteral("DefaultLang"), QStringLiteral("X")));
    }

    void doorNames()
    {
        TempHome home;
        // A second catalogue is written before the session starts, so the test can check it is
        // left alone.
        home.write(QStringLiteral("lang/Other.xml"),
                   "<?xml version=\"1.0\"?><Language><CheckBox><CheckBox2>Pool</CheckBox2></CheckBox></Language>");
        auto s = home.startSession();
        // Doors 1 and 8 cannot be renamed, while 2 and 7 can; setDoorName refuses the fixed doors.
        QVERIFY(!SystemSetup::doorNameEditable(1));
        QVERIFY(!SystemSetup::doorNameEditable(8));
        QVERIFY(SystemSetup::doorNameEditable(2) && SystemSetup::doorNameEditable(7));
        QVERIFY(!SystemSetup::setDoorName(*s, 1, QStringLiteral("Gate")));
        QVERIFY(!SystemSetup::setDoorName(*s, 8, QStringLiteral("Gate")));
        QVERIFY(SystemSetup::setDoorName(*s, 2, QStringLiteral(" Gym ")));
        // Eight entries, each its number and name; door 2 shows the trimmed name Gym.
        const QStringList entries = SystemSetup::doorNameEntries(*s);
        QCOMPARE(entries.size(), 8);
        QCOMPARE(entries.at(1), QStringLiteral("2. Gym"));
        // Written to the current catalogue file only.
        const QString current =
            home.file(QStringLiteral("lang/") + s->settings.currentLanguage() + QStringLiteral(".xml"));
        QVERIFY(fileText(current).contains(QStringLiteral("<CheckBox2>Gym</CheckBox2>")));
        QVERIFY(fileText(home.file(QStringLiteral("lang/Other.xml"))).contains(QStringLiteral("Pool")));
        QVERIFY(!fileText(current).contains(QStringLiteral("<CheckBox1>Gate")));
    }
};

QTEST_GUILESS_MAIN(TestOperators)
#include "test_operators.moc"
