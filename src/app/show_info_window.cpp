/*
 * Shows a read-only dialog about one room's guest. It builds a form of six label and field rows
 * from a table, then adds a Close button under it that accepts the dialog.
 */
#include "app/show_info_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/session.h"

// Every text comes from the session's catalogue in its current language, so the dialog follows the
// language chosen at start-up.
TfrmShowInfo::TfrmShowInfo(const Session &s, const RoomBoard::RoomInfo &info, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmShowInfo"));
    setWindowTitle(s.text(QStringLiteral("Title"), QStringLiteral("ShowInfo")));
    auto *form = new QFormLayout;
    form->setHorizontalSpacing(12);
    // Each row holds an object name for the field, a key in the catalogue's "label" section for
    // its caption, and the value shown.
    const struct {
        const char *name;
        const char *key;
        QString value;
    } rows[] = {
        {"edtRoomNo", "lb1", info.roomName},   {"edtRoomType", "lb9", info.roomType},
        {"edtUserName", "lb20", info.userName}, {"edtUserId", "lb12", info.userId},
        {"edtCheckIn", "lb24", info.checkIn},  {"edtCheckOut", "CheckOut", info.checkOut},
    };
    for (const auto &r : rows) {
        auto *label = new QLabel(s.text(QStringLiteral("label"), QString::fromLatin1(r.key)), this);
        auto *edit = new QLineEdit(r.value, this);
        edit->setObjectName(QString::fromLatin1(r.name));
        // Read-only fields still let the operator select and copy the text.
        edit->setReadOnly(true);
        edit->setMinimumWidth(220);
        form->addRow(label, edit);
    }
    auto *close = new QPushButton(s.text(QStringLiteral("bitbtn"), QStringLiteral("Close")), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // Close accepts the dialog, so exec() returns Accepted.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
}
