#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

class QComboBox;

// Read-only grids and chooser filling shared by the setup windows.
namespace setupui {

// A grid with whole-row selection and no editing.
QTableWidget *grid(QWidget *parent, const QString &objectName, const QStringList &headers);
// Replaces the rows; `keys` (when given) are kept as the first cell's user data.
void setRows(QTableWidget *g, const QList<QStringList> &rows, const QStringList &keys = {});
// The text of column `col` of the current row, or empty.
QString cell(const QTableWidget *g, int row, int col);
// Refills a chooser, keeping its typed text when `keepText`.
void fill(QComboBox *box, const QStringList &items, bool keepText = false);

}  // namespace setupui
