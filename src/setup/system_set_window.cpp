/*
 * Builds the settings dialog from six tab widgets and a close button. Tabs are named TabSheet1 to
 * TabSheet6 in list order and take their titles from the catalogue under the same names. Signals
 * tie the tabs together: room-tab building changes reload the group tab's buildings, operator
 * changes reload permissions, and the door tab is rebuilt whenever it is shown. Every tab except
 * the door and parameter tabs loads in the constructor, the parameter tab last. Closing the dialog
 * resets the group tab's temporary markers once.
 */
#include "setup/system_set_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "setup/group_setup.h"
#include "setup/group_tab_widget.h"
#include "setup/operator_tab_widget.h"
#include "setup/parameter_tab_widget.h"
#include "setup/room_tab_widget.h"
#include "ui/captions.h"
#include "ui/hint.h"

TFmSystemSet::TFmSystemSet(Session &s, QWidget *parent) : QDialog(parent), m_s(s)
{
    setObjectName(QStringLiteral("TFmSystemSet"));
    setWindowTitle(s.text(QStringLiteral("Menu"), QStringLiteral("m1")));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    m_rooms = new RoomTab(s, PageControl1);
    m_doors = new DoorNameTab(s, PageControl1);
    m_groups = new GroupTab(s, PageControl1);
    m_operators = new OperatorTab(s, PageControl1);
    m_parameters = new ParameterTab(s, PageControl1);
    m_permissions = new PermissionTab(s, PageControl1);
    // The list order fixes each tab's TabSheet number. Reordering it changes both the object names
    // and the captions each tab receives.
    const QList<QWidget *> pages = {m_rooms, m_doors, m_groups, m_operators, m_parameters, m_permissions};
    for (int i = 0; i < pages.size(); ++i) {
        const QString name = QStringLiteral("TabSheet%1").arg(i + 1);
        pages.at(i)->setObjectName(name);
        PageControl1->addTab(pages.at(i), s.text(QStringLiteral("TabSheet"), name));
    }
    bitbtn2 = new QPushButton(s.text(QStringLiteral("bitbtn"), QStringLiteral("Close")), this);
    bitbtn2->setObjectName(QStringLiteral("bitbtn2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bitbtn2);
    auto *v = new QVBoxLayout(this);
    v->addWidget(PageControl1, 1);
    v->addLayout(buttons);
    resize(900, 560);

    connect(bitbtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_rooms, &RoomTab::buildingsChanged, m_groups, &GroupTab::reloadBuildings);
    connect(m_operators, &OperatorTab::operatorsChanged, m_permissions, &PermissionTab::load);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // The door tab is not loaded in the constructor. It is rebuilt on every switch to it, so
        // it shows door names changed since it was last visible.
        if (PageControl1->widget(index) == m_doors)
            m_doors->rebuild();
    });

    ui::guarded(this, [this] {
        m_rooms->load();
        m_groups->load();
        m_operators->load();
        m_permissions->load();
        m_parameters->load();
    });
    // Opens on the room tab.
    PageControl1->setCurrentIndex(0);
}

TFmSystemSet::~TFmSystemSet() = default;

bool TFmSystemSet::hasRooms() const { return m_rooms->hasRooms(); }

void TFmSystemSet::done(int result)
{
    // Rooms the group tab marked while picking are offered again next time.
    if (!m_closed) {
        m_closed = true;
        ui::guarded(this, [this] { GroupSetup::resetTempMarkers(m_s); });
    }
    QDialog::done(result);
}
