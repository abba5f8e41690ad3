#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "app/session.h"
#include "core/clock.h"

// A throwaway program folder: the shipped config.xml and catalogues, and a database of its own
// (a fresh SQLite file, or a fresh PostgreSQL database when `usePostgres` and TESSAVANE_TEST_PG
// names a server).
class TempHome {
public:
    explicit TempHome(bool usePostgres = false);
    ~TempHome();

    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const;
    // Writes `contents` to a file of the folder, creating folders as needed.
    void write(const QString &relative, const QByteArray &contents) const;
    // Sets a key of the settings file directly.
    void setSetting(const QString &key, const QString &value) const;

    // Whether PostgreSQL tests can run here.
    static bool postgresAvailable();
    bool isPostgres() const { return !m_pgDatabase.isEmpty(); }

    // A started session over this folder (fails the test when start-up fails).
    std::unique_ptr<Session> startSession();

    FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0))};
    RandomSource random{12345};

private:
    QTemporaryDir m_dir;
    QString m_pgDatabase;
    QString m_pgAdminUrl;
};

// Runs each data-driven database test on SQLite, and on PostgreSQL when it is available.
#define TESSAVANE_DB_ENGINES()                                                                                          \
    QTest::addColumn<bool>("postgres");                                                                                \
    QTest::newRow("sqlite") << false;                                                                                  \
    if (TempHome::postgresAvailable())                                                                                 \
        QTest::newRow("postgresql") << true;
