/*
 * Builds the room-type dialog: a list of the stored types, an edit field and four buttons, with
 * captions taken from the catalogue. Clicking a list entry remembers it as the selection and
 * copies it into the field. Add, rename and delete pass the field text and that selection to
 * RoomTypes, and reload the list only when the call reports success. Each action runs inside
 * ui::guarded, as does the first fill of the list when the dialog is built.
 */
#include "setup/room_type_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/session.h"
#include "setup/room_setup.h"
#include "ui/captions.h"
#include "ui/hint.h"

namespace {
// The empty object name makes applyCaptions set the dialog's own title. The other entries are
// found by object name, which is why every widget is named before applyCaptions is called.
const ui::Caption kCaptions[] = {
    {"", "Title", "ModifyRoomType"},    {"gbRoomTypeList", "GroupBox", "RoomTypeList"},
    {"btnAdd", "bitbtn", "bitbtn8"},    {"btnEdit", "bitbtn", "bitbtn6"},
    {"btnDelete", "bitbtn", "bitbtn9"}, {"BitBtn1", "bitbtn", "Close"},
};
}  // namespace

TFrmModifyRoomType::TFrmModifyRoomType(Session &s, QWidget *parent) : QDialog(parent), m_s(s)
{
    setObjectName(QStringLiteral("TFrmModifyRoomType"));
    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("gbRoomTypeList"));
    lstRoomType = new QListWidget(box);
    lstRoomType->setObjectName(QStringLiteral("lstRoomType"));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(lstRoomType);
    edtRoomType = new QLineEdit(this);
    edtRoomType->setObjectName(QStringLiteral("edtRoomType"));
    const auto button = [this](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnAdd = button("btnAdd");
    btnEdit = button("btnEdit");
    btnDelete = button("btnDelete");
    BitBtn1 = button("BitBtn1");

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, btnEdit, btnDelete, BitBtn1})
        buttons->addWidget(b);
    auto *v = new QVBoxLayout(this);
    v->addWidget(box, 1);
    v->addWidget(edtRoomType);
    v->addLayout(buttons);
    ui::applyCaptions(this, s, kCaptions);

    // The clicked entry becomes the old name for rename and the target for delete, and its text is
    // copied into the field for editing.
    connect(lstRoomType, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_selected = item->text();
        edtRoomType->setText(m_selected);
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            if (RoomTypes::add(m_s, edtRoomType->text()))
                reload();
        });
    });
    connect(btnEdit, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            // Rename uses the entry clicked last. After any reload m_selected is empty, so
            // renaming before a new click passes an empty old name.
            if (RoomTypes::rename(m_s, m_selected, edtRoomType->text()))
                reload();
        });
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        ui::guarded(this, [this] {
            if (RoomTypes::remove(m_s, m_selected))
                reload();
        });
    });
    // The caller reloads its room-type chooser once the dialog is closed.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    ui::guarded(this, [this] { reload(); });
}

void TFrmModifyRoomType::reload()
{
    // Clearing the selection together with the list means edit and delete need a fresh click after
    // each change. The edit field keeps its text.
    lstRoomType->clear();
    lstRoomType->addItems(RoomTypes::list(m_s));
    m_selected.clear();
}
