/*
 * Drives the command-line program as a separate process to check the hotel setup commands from
 * start to end. Each call goes through cli, or through as when an operator logs in, and is judged
 * only by its exit code and output. One TempHome stays in place for the whole test, so each
 * command sees what the earlier ones stored. The steps must therefore run in order: first
 * operator, room types, rooms, groups, other operators and their permissions, then deletes. At the
 * end the test opens a session on the same home to read the database directly.
 */
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include "support/temp_home.h"

namespace {

// Output of one command run; code starts at -1 so it never reads as success before a run fills it.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run cli(const TempHome &home, const QStringList &args)
{
    QProcess p;
    // The executable path comes from the TESSAVANE_CLI environment variable, and every run is
    // pointed at the test's own home with --home ahead of the command's arguments.
    p.start(qEnvironmentVariable("TESSAVANE_CLI"), QStringList{"--home", home.path()} + args);
    // Waits up to 60000 ms for the process to end before reading its results.
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The same command as the operator given.
Run as(const TempHome &home, const QString &id, const QString &pw, const QStringList &args)
{
    // The login options go before the command, so args can be any setup command line.
    return cli(home, QStringList{"--operator", id, "--password", pw} + args);
}

}  // namespace

class TestCliSetup : public QObject {
    Q_OBJECT

private slots:
    void hotelFromTheCommandLine_data() { TESSAVANE_DB_ENGINES() }
    void hotelFromTheCommandLine()
    {
        // The test runs once for each row of the data function; the postgres column picks the
        // database engine TempHome uses.
        QFETCH(bool, postgres);
        TempHome home(postgres);
        // Nobody may change the hotel before the first operator exists.
        Run r = cli(home, {"setup", "list"});
        // Before any operator exists, even listing is refused with exit code 1.
        QCOMPARE(r.code, 1);

        r = cli(home, {"setup", "first-operator", "--id", "1", "--name", "Boss", "--password", "pw"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // first-operator works only once; a second call with a new id is refused.
        r = cli(home, {"setup", "first-operator", "--id", "2", "--name", "Eve", "--password", "pw"});
        QCOMPARE(r.code, 1);

        r = as(home, "1", "pw", {"setup", "room-type", "add", "Twin"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = as(home, "1", "pw",
               {"setup", "add-rooms", "--building", "Main", "--from", "0101", "--to", "0103", "--type", "Twin"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The range 0101..0103 includes both ends, so three rooms are stored.
        QVERIFY2(r.out.contains("stored: 0101 0102 0103"), qPrintable(r.out));
        r = as(home, "1", "pw",
               {"setup", "add-rooms", "--building", "Main", "--from", "0102", "--to", "0104", "--type", "Twin"});
        // An overlapping range stores only the new room 0104 and reports 0102 and 0103 as skipped
        // rather than failing.
        QVERIFY2(r.out.contains("stored: 0104") && r.out.contains("skipped: 0102 0103"), qPrintable(r.out));
        r = as(home, "1", "pw",
               {"setup", "add-rooms", "--building", "Main", "--from", "5", "--floor", "300", "--type", "Twin",
                "--subroom", "C"});
        // A single room 5 on floor 300 with subroom C; its stored row is checked by the room
        // listing below.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = as(home, "1", "pw", {"setup", "add-rooms", "--building", "Main", "--from", "12", "--type", "Twin"});
        QCOMPARE(r.code, 1);  // two digits cannot name a floor
        r = as(home, "1", "pw", {"setup", "add-rooms", "--building", "Main", "--from", "201", "--type", "Nope"});
        // An unknown room type is refused.
        QCOMPARE(r.code, 1);

        r = as(home, "1", "pw", {"setup", "list", "floors"});
        // The floor listing must match this exact text, tab-separated, one line per floor.
        QCOMPARE(r.out, QStringLiteral("Main\t01\t1\nMain\t300\t44\n"));
        r = as(home, "1", "pw", {"setup", "list", "rooms", "--building", "Main"});
        QVERIFY2(r.out.contains("Main\t300\t5\tC\t05\tTwin\n"), qPrintable(r.out));

        r = as(home, "1", "pw",
               {"setup", "add-group", "--building", "Main", "--name", "Lobby", "--rooms", "0101,0102"});
        // The first group gets address 1, so it is stored as Lobby(1).
        QVERIFY2(r.code == 0 && r.out.contains("Lobby(1)"), qPrintable(r.out + r.err));
        r = as(home, "1", "pw", {"setup", "add-group", "--building", "Main", "--name", "Bar", "--rooms", "0101,9999"});
        QCOMPARE(r.code, 1);
        r = as(home, "1", "pw", {"setup", "list", "groups"});
        // The refused Bar group left no rows: only Lobby is listed.
        QCOMPARE(r.out, QStringLiteral("Main\tLobby(1)\t0101,0102\n"));

        // Operators: a second one without F1 is refused every setup command; without F7 it
        // cannot change permissions either.
        r = as(home, "1", "pw", {"setup", "operator", "add", "--id", "2", "--name", "Ann", "--password", "x"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = as(home, "1", "pw", {"setup", "operator", "add", "--id", "2", "--name", "Bob", "--password", "y"});
        QCOMPARE(r.code, 1);
        // The error names the duplicate id in quotes first.
        QVERIFY(r.err.startsWith("'2' "));
        r = as(home, "2", "x", {"setup", "list"});
        QCOMPARE(r.code, 1);
        r = as(home, "1", "pw", {"setup", "permissions", "--operator", "2", "--grant", "F1,F3"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Operator 2 now holds F1 and F3 but not F7, so changing permissions, even its own, is
        // refused.
        r = as(home, "2", "x", {"setup", "permissions", "--operator", "2", "--all"});
        QCOMPARE(r.code, 1);
        r = as(home, "1", "pw", {"setup", "list", "operators"});
        QCOMPARE(r.out, QStringLiteral("1\tBoss\t\tF1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,F12,F13,F14\n2\tAnn\t\tF1,F3\n"));
        // A second Ann shares the first one's row and holds nothing herself: the list says what each holds.
        r = as(home, "1", "pw", {"setup", "operator", "add", "--id", "3", "--name", "Ann", "--password", "z"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = as(home, "1", "pw", {"setup", "list", "operators"});
        QVERIFY2(r.out.endsWith(QStringLiteral("2\tAnn\t\tF1,F3\n3\tAnn\t\t\n")), qPrintable(r.out));
        r = as(home, "3", "z", {"setup", "list"});
        QCOMPARE(r.code, 1);

        // Editing without a password keeps it; the operator still logs in.
        r = as(home, "1", "pw", {"setup", "operator", "edit", "--id", "2", "--code", "C-2"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Operator 2 logs in with its old password x after the edit, and its F1 lets it delete.
        r = as(home, "2", "x", {"setup", "delete", "--building", "Main", "--floor", "300"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = as(home, "2", "x", {"setup", "delete", "--building", "Main", "--floor", "01"});
        // Deleting the last floor also deletes the building, and the output says so.
        QVERIFY2(r.out.contains("and its building"), qPrintable(r.out));
        r = as(home, "2", "x", {"setup", "list", "buildings"});
        QCOMPARE(r.out, QString());

        // A direct session on the same home checks that the deletes reached the room table and
        // that the edit stored the new staff code.
        auto s = home.startSession();
        QCOMPARE(s->dm.rowCount("room"), 0);
        QCOMPARE(s->dm.lookup("SELECT staff_code FROM staff WHERE staff_ID='2'", {}, "staff_code"),
                 QStringLiteral("C-2"));
    }
};

QTEST_GUILESS_MAIN(TestCliSetup)
#include "test_cli_setup.moc"
