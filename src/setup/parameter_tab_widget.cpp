/*
 * Builds two settings tabs. One edits four system parameters, writing each through
 * SystemSetup::setParameter as it is typed. The other lists the public-door names and lets an
 * editable entry be renamed after a yes/no question. load fills the parameter fields with signals
 * blocked, so loading writes nothing back. rebuild refills the door list from
 * SystemSetup::doorNameEntries.
 */
#include "setup/parameter_tab_widget.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/session.h"
#include "setup/system_params.h"
#include "ui/captions.h"
#include "ui/hint.h"
#include "ui/named.h"

namespace {

using ui::named;

const ui::Caption kParameterCaptions[] = {
    {"lb13", "label", "lb13"},
    {"lb14", "label", "lb14"},
    {"lb5", "label", "lb5"},
    {"lb16", "label", "lb16"},
};

const ui::Caption kDoorCaptions[] = {
    {"RadioButton11", "RadioButton", "RadioButton11"},
    {"bitbtn6", "bitbtn", "bitbtn6"},
    {"bitbtn10_1", "bitbtn", "bitbtn10"},
};

}  // namespace

// --- parameters ------------------------------------------------------------------------------------

ParameterTab::ParameterTab(Session &s, QWidget *parent) : QWidget(parent), m_s(s)
{
    auto *form = new QGridLayout(this);
    const struct {
        const char *label;
        const char *edit;
        const char *key;
        const char *design;
        QLineEdit **field;
    } rows[] = {
        {"lb13", "Edit16", "HotelNm", "", &Edit16},
        {"lb14", "Edit17", "DateFormat", "yyyy-mm-dd", &Edit17},
        {"lb5", "Edit18", "CheckOutTime", "12:00", &Edit18},
        {"lb16", "Edit19", "DbasePth", "", &Edit19},
    };
    int row = 0;
    for (const auto &r : rows) {
        form->addWidget(named(new QLabel(this), r.label), row, 0);
        *r.field = named(new QLineEdit(QString::fromLatin1(r.design), this), r.edit);
        form->addWidget(*r.field, row++, 1);
        const QString key = QString::fromLatin1(r.key);
        // Written at every change; the date pattern and database take effect at the next start.
        connect(*r.field, &QLineEdit::textChanged, this,
                [this, key](const QString &t) { SystemSetup::setParameter(m_s, key, t); });
    }
    SpeedButton5 = named(new QToolButton(this), "SpeedButton5");
    SpeedButton5->setText(QStringLiteral("..."));
    // row - 1 places the browse button beside the last field, the database path.
    form->addWidget(SpeedButton5, row - 1, 2);
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);
    ui::applyCaptions(this, s, kParameterCaptions);
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { ui::guarded(this, [this] { chooseDatabase(); }); });
}

void ParameterTab::load()
{
    const SystemParameters p = SystemSetup::parameters(m_s);
    const struct {
        QLineEdit *field;
        QString value;
    } values[] = {{Edit16, p.hotelName}, {Edit17, p.dateFormat}, {Edit18, p.checkOutTime}, {Edit19, p.databasePath}};
    // The file already holds these values; showing them writes nothing.
    for (const auto &v : values) {
        // The blocker is released at the end of each pass, so only the load's own setText is
        // silenced.
        const QSignalBlocker block(v.field);
        v.field->setText(v.value);
    }
}

void ParameterTab::chooseDatabase()
{
    // The dialog starts at db/dabase.db under the program folder.
    const QString start = QDir(m_s.settings.programFolder()).filePath(QStringLiteral("db/dabase.db"));
    const QString file = ui::Hint::openFile(this, m_s.text(QStringLiteral("label"), QStringLiteral("lb16")), start,
                                            QStringLiteral("*.db"));
    // A cancelled dialog returns an empty name and leaves the field unchanged. A chosen file goes
    // in through setText, whose textChanged then writes DbasePth.
    if (!file.isEmpty())
        Edit19->setText(file);
}

// --- public-door names -----------------------------------------------------------------------------

DoorNameTab::DoorNameTab(Session &s, QWidget *parent) : QWidget(parent), m_s(s)
{
    ListView_VipAccess = named(new QListWidget(this), "ListView_VipAccess");
    auto *radio = named(new QRadioButton(this), "RadioButton11");
    // The only radio button is checked here and never read in this code.
    radio->setChecked(true);
    Edit4 = named(new QLineEdit(this), "Edit4");
    Edit4->setEnabled(false);
    bitbtn6 = named(new QPushButton(this), "bitbtn6");
    bitbtn6->setEnabled(false);
    bitbtn10_1 = named(new QPushButton(this), "bitbtn10_1");
    bitbtn10_1->setEnabled(false);

    auto *edit = new QHBoxLayout;
    edit->addWidget(radio);
    edit->addWidget(Edit4, 1);
    edit->addWidget(bitbtn6);
    edit->addWidget(bitbtn10_1);
    auto *v = new QVBoxLayout(this);
    v->addWidget(ListView_VipAccess, 1);
    v->addLayout(edit);
    ui::applyCaptions(this, s, kDoorCaptions);

    connect(ListView_VipAccess, &QListWidget::itemClicked, this, [this] { entrySelected(); });
    connect(bitbtn6, &QPushButton::clicked, this, [this] { editClicked(); });
    connect(bitbtn10_1, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { saveClicked(); }); });
}

void DoorNameTab::rebuild()
{
    ListView_VipAccess->clear();
    ListView_VipAccess->addItems(SystemSetup::doorNameEntries(m_s));
}

void DoorNameTab::entrySelected()
{
    const QListWidgetItem *item = ListView_VipAccess->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    // The first character gives the door number and the text from the fourth character on gives
    // the name. A non-digit first character yields number 0.
    m_number = text.left(1).toInt();
    Edit4->setText(text.mid(3));
    // Edit is offered only for numbers that doorNameEditable accepts.
    bitbtn6->setEnabled(SystemSetup::doorNameEditable(m_number));
}

void DoorNameTab::editClicked()
{
    // m_number keeps the last clicked entry, so the check is repeated before the field unlocks.
    if (!SystemSetup::doorNameEditable(m_number))
        return;
    Edit4->setEnabled(true);
    Edit4->setFocus();
    bitbtn10_1->setEnabled(true);
}

void DoorNameTab::saveClicked()
{
    // Answering no leaves the field enabled and save still available.
    if (!ui::Hint::ask(m_s, QStringLiteral("Msg16"), this, ui::Buttons::YesNo))
        return;
    SystemSetup::setDoorName(m_s, m_number, Edit4->text());
    bitbtn10_1->setEnabled(false);
    Edit4->setEnabled(false);
    // The list is rebuilt from the stored names; m_number keeps the entry just saved.
    rebuild();
}
