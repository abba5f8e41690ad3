#pragma once

#include <QString>
#include <QStringList>

#include "core/outcome.h"

class Session;

// The four parameters of the parameter tab, as the settings file holds them.
struct SystemParameters {
    QString hotelName;     // HotelNm
    QString dateFormat;    // DateFormat, used from the next start
    QString checkOutTime;  // CheckOutTime
    QString databasePath;  // DbasePth, used from the next start
};

// What the About window shows.
struct AboutInfo {
    QString caption;       // Menu/m9
    QString headline;      // System/comment
    QString company;       // System/Company
    QString website;       // System/WebSite, opened with the desktop's default handler
    QString version;       // label/lb26 + " " + Ver
    QStringList contacts;  // List/ContactList
    QString picture;       // login.jpg when present, else empty (the built-in picture)
};

namespace SystemSetup {

// HotelNm, DateFormat, CheckOutTime, DbasePth.
QStringList parameterKeys();
SystemParameters parameters(const Session &s);
// Writes one parameter (trimmed) to the settings file at once. Other keys are refused.
bool setParameter(Session &s, const QString &key, const QString &value);

// The public-door list: "n. name" for n = 1 to 8, from the current catalogue.
QStringList doorNameEntries(const Session &s);
QString doorName(const Session &s, int n);
// Only names 2 to 7 may be changed.
inline bool doorNameEditable(int n) { return n >= 2 && n <= 7; }
// Msg16, asked before a door name is stored.
Outcome doorNameQuestion();
// Writes name n (trimmed) into the current catalogue; false for 1, 8 or anything outside.
bool setDoorName(Session &s, int n, const QString &name);

AboutInfo about(const Session &s);

}  // namespace SystemSetup
