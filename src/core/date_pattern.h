#pragma once

#include <QDateTime>
#include <QString>

// Date patterns as the settings file writes them: yyyy, yy, mm (month), dd, hh (00-23), nn
// (minute), ss; every other character stands for itself.
namespace DatePattern {

QString format(const QDateTime &t, const QString &pattern);
QString format(const QDate &d, const QString &pattern);
// Reads text written with `pattern`; an invalid QDateTime when the text does not fit it.
QDateTime parse(const QString &text, const QString &pattern);

// The canonical form stored in date/time columns, sortable as text.
inline const QString kCanonical = QStringLiteral("yyyy-mm-dd hh:nn:ss");
QString canonical(const QDateTime &t);
QDateTime fromCanonical(const QString &text);

}  // namespace DatePattern
