/*
 * Runs the command-line binary named by the TESSAVANE_CLI environment variable against a throwaway
 * home directory and checks what its info command prints. A first start reports the newly created
 * default database and its seeded counts; a database setting that points at a missing file makes
 * the command exit with 1 and print catalogue message Msg1; an unreadable config.xml makes it exit
 * with 1 and print the load error.
 */
#include <QProcess>
#include <QTest>

#include "support/temp_home.h"

class TestCliInfo : public QObject {
    Q_OBJECT

private:
    // Waits up to 60 seconds for the process to finish. The caller owns the returned process,
    // which each test wraps in a unique_ptr.
    static QProcess *run(const QStringList &args)
    {
        auto *p = new QProcess;
        p->start(qEnvironmentVariable("TESSAVANE_CLI"), args);
        p->waitForFinished(60000);
        return p;
    }

private Q_SLOTS:
    void infoReportsTheWholeStart()
    {
        TempHome home;
        std::unique_ptr<QProcess> p(run({"--home", home.path(), "--now", "2026-12-12 10:00:00", "info"}));
        QCOMPARE(p->exitCode(), 0);
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        QVERIFY2(out.contains("Database: " + home.file("db/dabase.db")), qPrintable(out));
        QVERIFY(out.contains("Hotel code: ffffff"));
        QVERIFY(out.contains("  build: 16"));
        QVERIFY(out.contains("  Group: 250"));
        QVERIFY(out.contains("Date pattern: yyyy-mm-dd"));
    }

    void failedStartPrintsTheCatalogueText()
    {
        TempHome home;
        home.setSetting("DbasePth", home.file("missing.db"));
        std::unique_ptr<QProcess> p(run({"--home", home.path(), "info"}));
        QCOMPARE(p->exitCode(), 1);
        // The expected text is read from a Settings object in the same home, so the test compares
        // against whatever catalogue text that home resolves for Msg1.
        auto s = std::make_unique<Settings>(home.path());
        QVERIFY(s->start().ok);
        const QString err = QString::fromUtf8(p->readAllStandardError());
        QVERIFY2(err.contains(s->msg("Msg1")), qPrintable(err));
    }

    void badConfigStopsWithTheLoadError()
    {
        TempHome home;
        home.write("config.xml", "<broken");
        std::unique_ptr<QProcess> p(run({"--home", home.path(), "info"}));
        QCOMPARE(p->exitCode(), 1);
        QVERIFY(p->readAllStandardError().contains("Load xml file error!"));
    }
};

QTEST_GUILESS_MAIN(TestCliInfo)
#include "test_cli_info.moc"
