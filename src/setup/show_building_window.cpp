/*
 * Builds the building picker: a one-column grid of the buildings LocationPicker reports, filled
 * once when the dialog opens. A click on a building hands it to LocationPicker::chooseBuilding and
 * accepts the dialog.
 */
#include "setup/show_building_window.h"

#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "setup/location_picker.h"
#include "setup/setup_grid_widget.h"
#include "ui/hint.h"

TFmShowBuilding::TFmShowBuilding(Session &s, QWidget *parent) : QDialog(parent), m_s(s)
{
    setObjectName(QStringLiteral("TFmShowBuilding"));
    setWindowTitle(s.text(QStringLiteral("label"), QStringLiteral("lbbelbing5")));
    DBGrid1 = setupui::grid(this, QStringLiteral("DBGrid1"), {s.text(QStringLiteral("label"), QStringLiteral("lb0"))});
    auto *v = new QVBoxLayout(this);
    v->addWidget(DBGrid1);
    resize(280, 320);
    // The lambda runs at once inside the constructor, so its reference captures are used only
    // while s and rows exist.
    ui::guarded(this, [&] {
        QList<QStringList> rows;
        for (const QString &b : LocationPicker::buildings(s))
            rows << QStringList{b};
        setupui::setRows(DBGrid1, rows);
    });
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int row, int) {
        const QString building = setupui::cell(DBGrid1, row, 0);
        // A cell with no item or no text yields an empty string, and such a click is ignored.
        if (building.isEmpty())
            return;
        LocationPicker::chooseBuilding(m_s, building);
        accept();
    });
}
