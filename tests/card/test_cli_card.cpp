/*
 * Runs the command-line tool named by the TESSAVANE_CLI environment variable as a separate process
 * and checks its card subcommands from outside: creating dump files, initialising them, printing
 * them and refusing bad input. Each test calls cli, which collects the exit code, standard output
 * and standard error, and contents reads a file back so a refused command can be shown to leave it
 * unchanged. All files live in one QTemporaryDir shared by every test function, so each test uses
 * its own file names.
 */
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/temp_home.h"

namespace {

// Outcome of one run; code stays -1 when the process did not finish, which no test accepts as
// success.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Waits up to 60 seconds; on a timeout or a failed start it returns the default Run with empty
// output, so a hung tool fails the test instead of blocking it.
Run cli(const QStringList &args)
{
    QProcess p;
    p.start(qEnvironmentVariable("TESSAVANE_CLI"), args);
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Returns an empty array when the file cannot be opened.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestCliCard : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Every test starts the program named here, so an empty variable stops the whole case at once.
    void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("TESSAVANE_CLI")); }

    void newInitDump()
    {
        const QString card = dir.filePath(QStringLiteral("guest.mfd"));
        Run r = cli({"card", "new", card, "--uid", "0a0b0c0d"});
        QCOMPARE(r.code, 0);
        // Without --type the new card is a 4096-byte dump, which dump prints below as 256 lines of
        // 16 bytes.
        QCOMPARE(QFileInfo(card).size(), qint64(4096));

        r = cli({"card", "init", card});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("initialised")));

        r = cli({"card", "dump", card});
        QCOMPARE(r.code, 0);
        // Each line is a right-aligned block number and the block's bytes in upper-case hex.
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 256);
        QCOMPARE(lines.at(0), QStringLiteral("  0 0A0B0C0D001802000000000000000000"));
        QCOMPARE(lines.at(51), QStringLiteral(" 51 3A71C0D94E25FF078069EEBACEEBAEEA"));
        QCOMPARE(lines.at(54), QStringLiteral(" 54 00000000000000000000000001010205"));
        QCOMPARE(lines.at(55), QStringLiteral(" 55 2B8D05F3C716FF078069FFFFFFFFFFFF"));
        QCOMPARE(lines.at(255), QStringLiteral("255 2B8D05F3C716FF078069FFFFFFFFFFFF"));

        // A second run refuses and leaves the card as it is.
        const QByteArray before = contents(card);
        r = cli({"card", "init", card});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("cannot be initialised")));
        QCOMPARE(contents(card), before);
    }

    void ultralightDump()
    {
        const QString card = dir.filePath(QStringLiteral("ul.bin"));
        QCOMPARE(cli({"card", "new", card, "--type", "ultralight", "--uid", "04112233445566"}).code, 0);
        // An Ultralight dump is 64 bytes, printed as 16 four-byte pages with a two-character page
        // number.
        QCOMPARE(QFileInfo(card).size(), qint64(64));
        const Run r = cli({"card", "dump", card});
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 16);
        QCOMPARE(lines.at(0), QStringLiteral(" 0 041122BF"));
        QCOMPARE(lines.at(2), QStringLiteral(" 2 44480000"));
        QCOMPARE(cli({"card", "init", card}).code, 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        // Rows only build arguments; refusals creates existing.mfd and bad.mfd before each run, so
        // both exist when the command sees them.
        const QString existing = dir.filePath(QStringLiteral("existing.mfd"));
        QTest::newRow("existing file") << QStringList{"card", "new", existing} << "already exists";
        QTest::newRow("short uid") << QStringList{"card", "new", dir.filePath("x.mfd"), "--uid", "0102"} << "--uid";
        QTest::newRow("not hex") << QStringList{"card", "new", dir.filePath("x.mfd"), "--uid", "0102030G"} << "--uid";
        QTest::newRow("cascade tag") << QStringList{"card", "new", dir.filePath("x.mfd"), "--uid", "88020304"} << "88";
        QTest::newRow("type") << QStringList{"card", "new", dir.filePath("x.mfd"), "--type", "desfire"} << "desfire";
        QTest::newRow("bad dump") << QStringList{"card", "dump", dir.filePath("bad.mfd")} << "this one has 10";
        QTest::newRow("no file") << QStringList{"card", "init", dir.filePath("none.mfd")} << "Cannot read";
        QTest::newRow("subcommand") << QStringList{"card", "eat", existing} << "usage";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        // Creates or truncates an empty existing.mfd; the temporary QFile closes it at the end of
        // the statement.
        QFile(dir.filePath(QStringLiteral("existing.mfd"))).open(QIODevice::WriteOnly);
        QFile bad(dir.filePath(QStringLiteral("bad.mfd")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Ten zero bytes, which is why the bad dump row expects the size 10 in the message.
        bad.write(QByteArray(10, '\0'));
        bad.close();
        const Run r = cli(args);
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        // Every row naming x.mfd is a refused new, which must not leave a file behind.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.mfd"))));
    }

    // A command that does not write leaves the dump file alone; a bad dump stops the command.
    void cardOption()
    {
        TempHome home;
        const QString card = dir.filePath(QStringLiteral("on-encoder.mfd"));
        QCOMPARE(cli({"card", "new", card, "--uid", "01020304"}).code, 0);
        QFile::setPermissions(card, QFile::ReadOwner);  // any write-back would fail loudly
        // The global --card option points info at this dump, which must succeed without writing it
        // back.
        Run r = cli({"--home", home.path(), "--card", card, "info"});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        const QString bad = dir.filePath(QStringLiteral("short.mfd"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, '\0'));
        f.close();
        r = cli({"--home", home.path(), "--card", bad, "info"});
        QVERIFY(r.code != 0);
        QVERIFY(r.err.contains(QStringLiteral("this one has 100")));
        // The refusal comes before info prints anything, so its Schema version line is absent.
        QVERIFY(!r.out.contains(QStringLiteral("Schema version")));
    }
};

QTEST_GUILESS_MAIN(TestCliCard)
#include "test_cli_card.moc"
