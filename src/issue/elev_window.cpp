/*
 * Dialog for choosing elevator floors, with sixty-four numbered check boxes in eight rows of
 * eight. The floor named by the hint is shown but disabled. OK passes the checked numbers to
 * GuestForm::acceptElevatorFloors and writes the result into the session's ElevFloorList, closing
 * only when they are accepted. Cancel only clears the boxes and leaves the dialog open.
 */
#include "issue/elev_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/session.h"
#include "issue/guest_form.h"
#include "ui/hint.h"

TFmElev::TFmElev(Session &s, const QString &ElevFloorHint, QWidget *parent) : QDialog(parent), m_s(s)
{
    setObjectName(QStringLiteral("TFmElev"));
    setWindowTitle(s.text(QStringLiteral("Title"), QStringLiteral("ElevFloorTitle")));
    auto *grid = new QGridLayout;
    for (int i = 1; i <= 64; ++i) {
        auto *box = new QCheckBox(QString::number(i), this);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i));
        // Compares the box text with ElevFloorHint, so the hint must be the plain number, such as
        // "5".
        box->setEnabled(box->text() != ElevFloorHint);
        grid->addWidget(box, (i - 1) / 8, (i - 1) % 8);
        m_boxes.append(box);
    }
    auto *cancel = new QPushButton(s.text(QStringLiteral("bitbtn"), QStringLiteral("CancelSel")), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    auto *ok = new QPushButton(s.text(QStringLiteral("bitbtn"), QStringLiteral("OK")), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { ui::guarded(this, [&] { BitBtnCancelClick(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { ui::guarded(this, [&] { BitBtnOkClick(); }); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto *v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addLayout(buttons);
}

void TFmElev::BitBtnOkClick()
{
    QList<int> checked;
    // Boxes are walked in creation order, so the list of checked floors is ascending.
    for (QCheckBox *b : m_boxes)
        if (b->isChecked())
            checked.append(b->text().toInt());
    const auto floors = GuestForm::acceptElevatorFloors(checked);
    // The list is cleared first so an earlier choice never carries over, whichever branch follows.
    m_s.ElevFloorList.clear();
    if (!floors) {
        // The dialog stays open with the first eight kept, as they were met.
        for (int f : checked.mid(0, 8))
            m_s.ElevFloorList << QString::number(f);
        ui::Hint::show(m_s, floors.failure(), this);
        return;
    }
    for (int f : floors.value())
        m_s.ElevFloorList << QString::number(f);
    accept();
}

void TFmElev::BitBtnCancelClick()
{
    for (QCheckBox *b : m_boxes)
        b->setChecked(false);
}
