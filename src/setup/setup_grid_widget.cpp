/*
 * Holds the helpers the setup windows share for read-only tables and choosers. grid builds a table
 * with single whole-row selection and editing switched off; setRows refills it, and cell reads a
 * cell back. fill refills a combo box. setRows and fill block the widget's signals while they
 * change it, so listeners see no selection or index changes from a refill.
 */
#include "setup/setup_grid_widget.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>

namespace setupui {

QTableWidget *grid(QWidget *parent, const QString &objectName, const QStringList &headers)
{
    auto *g = new QTableWidget(0, int(headers.size()), parent);
    g->setObjectName(objectName);
    g->setHorizontalHeaderLabels(headers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void setRows(QTableWidget *g, const QList<QStringList> &rows, const QStringList &keys)
{
    const QSignalBlocker block(g);
    g->clearContents();
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < g->columnCount(); ++c) {
            // value(c) yields an empty string when a row has fewer cells than the grid has
            // columns. Cells beyond the column count are ignored.
            auto *item = new QTableWidgetItem(rows.at(r).value(c));
            // Keys pair with rows by index. Rows past the end of the key list get no user data.
            if (c == 0 && r < keys.size())
                item->setData(Qt::UserRole, keys.at(r));
            g->setItem(r, c, item);
        }
    }
}

QString cell(const QTableWidget *g, int row, int col)
{
    const QTableWidgetItem *item = g->item(row, col);
    return item ? item->text() : QString();
}

void fill(QComboBox *box, const QStringList &items, bool keepText)
{
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    // An editable box gets its typed text back even if that text is not among the new items. A
    // fixed box reselects the old text; findText returns -1 when that text is gone, which leaves
    // no item current.
    if (keepText && box->isEditable())
        box->setEditText(text);
    else if (keepText)
        box->setCurrentIndex(box->findText(text));
    else
        box->setCurrentIndex(-1);
}

}  // namespace setupui
