// The main window's menu commands and the simulated encoder at the desk.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>

#include "app/desk_simulator.h"
#include "app/login_window.h"
#include "app/main_window.h"
#include "app/session.h"
#include "app/status_panel_widget.h"
#include "card/sim_encoder.h"
#include "setup/about_window.h"
#include "setup/system_set_window.h"
#include "ui/hint.h"
#include "ui/named.h"
#include "ui/pictures.h"

using ui::named;

// --- the simulated encoder -----------------------------------------------------------------------

void TFmMain::buildSimulator()
{
    // The simulator is kept only when available() says so; otherwise m_sim is null and no
    // simulator menu or button is built.
    m_sim = std::make_unique<DeskSimulator>(m_s);
    if (!m_sim->available()) {
        m_sim.reset();
        return;
    }
    mSimulator = new QMenu(this);
    mSimulator->setObjectName(QStringLiteral("mSimulator"));
    // Each action's object name is its name, which lets findChild look up mSimTake below.
    const auto add = [this](QMenu *menu, const char *name, auto slot) {
        QAction *a = menu->addAction(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(mSimulator, "mSimPut", [this] { simPutCard(); });
    add(mSimulator, "mSimTake", [this] { simTakeCard(); });
    QMenu *fresh = mSimulator->addMenu(QStringLiteral("mSimNew"));
    fresh->setObjectName(QStringLiteral("mSimNew"));
    fresh->addSection(QStringLiteral("mSimCardType"))->setObjectName(QStringLiteral("mSimCardType"));
    add(fresh, "mSimNew1K", [this] { simNewCard(SimCard::Type::Classic1K); });
    add(fresh, "mSimNew4K", [this] { simNewCard(SimCard::Type::Classic4K); });
    add(fresh, "mSimNewUL", [this] { simNewCard(SimCard::Type::Ultralight); });
    mSimulator->addSeparator();
    add(mSimulator, "mSimInit", [this] { simInitCard(); });
    // Take is offered only while a card is on the simulated encoder, and this is checked again
    // each time the menu opens.
    connect(mSimulator, &QMenu::aboutToShow, this, [this] {
        findChild<QAction *>(QStringLiteral("mSimTake"))->setEnabled(m_sim->hasCard());
    });
    // Before the last item, so closing the window stays at the end of the menu.
    menuBar()->insertMenu(findChild<QAction *>(QStringLiteral("m10")), mSimulator);

    // The status-bar button opens the same menu object as the menu bar, so both show the same
    // actions and enabled states.
    SimCardButton = named<QToolButton>(statusBar(), "SimCardButton");
    SimCardButton->setMenu(mSimulator);
    SimCardButton->setPopupMode(QToolButton::InstantPopup);
    SimCardButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SimCardButton->setAutoRaise(true);
    statusBar()->addPermanentWidget(SimCardButton);

    // Cards written by any window go back to their file soon after.
    m_simSave = new QTimer(this);
    m_simSave->setInterval(1000);
    connect(m_simSave, &QTimer::timeout, this, [this] {
        // Saving runs once a second, whichever window changed the card. A failed save stops the
        // timer, and nothing in this file starts it again.
        if (const Outcome o = m_sim->save(); !o.ok) {
            m_simSave->stop();  // one box, not one a second
            ui::Hint::show(m_s, o, this);
        }
    });
    m_simSave->start();
    refreshSimState();
}

void TFmMain::refreshSimState()
{
    if (!m_sim)
        return;
    // The button shows the simulator's state as text, picture 4 with a card and 0 without, and the
    // card file's path as its tooltip.
    SimCardButton->setText(m_s.outcomeText(m_sim->state()));
    SimCardButton->setIcon(QIcon(ui::pictures::statusBar(m_sim->hasCard() ? 4 : 0, 16)));
    SimCardButton->setToolTip(m_sim->cardPath());
}

void TFmMain::simPutCard()
{
    command([this] {
        const QString path =
            ui::Hint::openFile(this, m_s.text(QStringLiteral("Simulator"), QStringLiteral("PutCard")),
                               QDir(m_s.settings.programFolder()).filePath(QStringLiteral("cards")),
                               m_s.text(QStringLiteral("Simulator"), QStringLiteral("CardFileFilter")));
        // An empty path means the file dialog was cancelled, so the simulator is left untouched.
        if (path.isEmpty())
            return;
        ui::Hint::show(m_s, m_sim->putCard(path), this);
        refreshSimState();
    });
}

void TFmMain::simTakeCard()
{
    command([this] {
        ui::Hint::show(m_s, m_sim->takeCard(), this);
        refreshSimState();
    });
}

void TFmMain::simNewCard(SimCard::Type type)
{
    command([this, type] {
        // New cards go into the "cards" folder under the program folder, which is created if
        // missing, named from the session clock in the yyyyMMdd-HHmmss pattern.
        const QString folder = QDir(m_s.settings.programFolder()).filePath(QStringLiteral("cards"));
        QDir().mkpath(folder);
        const QString suggested = QDir(folder).filePath(
            QStringLiteral("card-%1.mfd").arg(m_s.clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
        const QString path =
            ui::Hint::saveFile(this, m_s.text(QStringLiteral("Simulator"), QStringLiteral("NewCard")), suggested,
                               m_s.text(QStringLiteral("Simulator"), QStringLiteral("CardFileFilter")));
        if (path.isEmpty())
            return;
        // The state is refreshed after every attempt, whether it succeeded or failed.
        ui::Hint::show(m_s, m_sim->newCard(type, path), this);
        refreshSimState();
    });
}

void TFmMain::simInitCard()
{
    command([this] {
        ui::Hint::show(m_s, m_sim->initialiseCard(), this);
        refreshSimState();
    });
}

// --- menu ----------------------------------------------------------------------------------------

bool TFmMain::permitted(const QString &flag)
{
    // The outcome is passed to Hint::show whatever it is, and only its ok flag decides whether the
    // command goes on.
    const Outcome o = m_s.permission(flag);
    ui::Hint::show(m_s, o, this);
    return o.ok;
}

void TFmMain::m13Click()
{
    // Reconnecting from the menu passes false, in contrast to a first connection.
    command([this] { ConnectToEncoder(false); });
}

void TFmMain::m1Click()
{
    command([this] {
        if (!permitted(QStringLiteral("F1")))
            return;
        TFmSystemSet w(m_s, this);
        w.exec();
        // Buildings may have been added or deleted, also the last one; the board shows what is
        // stored now, for the whole building, as the floor chooser was emptied.
        LoadBuilding();
        // ComboBox1 has just been refilled, so the building may differ from the one before, and
        // the text is empty when no building is left.
        R_BuildNm = ComboBox1->currentText();
        Refresh_RoomSta(R_BuildNm, {});
    });
}

void TFmMain::m2Click()
{
    command([this] {
        if (!permitted(QStringLiteral("F2")))
            return;
        showPage(FrontDeskPage);
        // The room field Edit1 gets focus only if the guest form in the host has it.
        if (auto *room = m_guestHost->findChild<QWidget *>(QStringLiteral("Edit1")))
            room->setFocus();
    });
}

void TFmMain::m3Click()
{
    command([this] {
        if (!permitted(QStringLiteral("F3")))
            return;
        // TFmStaff opens here.
    });
}

void TFmMain::m4Click()
{
    command([this] {
        if (!permitted(QStringLiteral("F4")))
            return;
        // TFmFunctionCard opens here.
    });
}

void TFmMain::m5Click()
{
    command([this] {
        if (!permitted(QStringLiteral("F5")))
            return;
        // TFmReadCard opens here.
    });
}

void TFmMain::m6Click()
{
    command([this] {
        if (!permitted(QStringLiteral("F6")))
            return;
        // TFmOpenings opens here.
    });
}

void TFmMain::m7Click()
{
    command([] {
        // TFmAuditor opens here; the issue records need no permission.
    });
}

void TFmMain::m8Click()
{
    command([this] {
        if (!ui::Hint::ask(m_s, QStringLiteral("Msg42"), this))
            return;
        // LoginFromMain is set before the dialog opens, and the logo page hides the desk while it
        // runs.
        m_s.LoginFromMain = true;
        showPage(LogoPage);
        TFmLogin dlg(m_s, this);
        // A language change inside the login dialog renames the main window at once.
        connect(&dlg, &TFmLogin::languageChanged, this, &TFmMain::Set_MainForm_Caption);
        const int r = dlg.exec();
        if (dlg.closeRequested()) {
            // m_forceClose is set before close(), marking this close as one the re-login asked
            // for, and terminateRequested is emitted first.
            m_forceClose = true;
            emit terminateRequested();
            close();
            return;
        }
        // A new operator may see other parts of the front desk.
        if (r == QDialog::Accepted)
            Set_MainForm_Caption();
    });
}

void TFmMain::m9Click()
{
    command([this] {
        showPage(LogoPage);
        TFmAbout w(m_s, this);
        w.exec();
    });
}

// Closing is the one menu command not run through command().
void TFmMain::m10Click() { close(); }

void TFmMain::m14Click()
{
    command([] {
        // TFmChannel opens here.
    });
}

void TFmMain::m1601Click()
{
    command([this] {
        // The three cloud and Bluetooth entries (m1601, m1602, m1604) check the same F12
        // permission.
        if (!permitted(QStringLiteral("F12")))
            return;
        // The cloud login window opens here.
    });
}

void TFmMain::m1602Click()
{
    command([this] {
        if (!permitted(QStringLiteral("F12")))
            return;
        // The Bluetooth page is shown before its list is refreshed.
        showPage(BluetoothPage);
        Refresh_RoomBle();
    });
}

void TFmMain::m1604Click()
{
    command([this] {
        if (!permitted(QStringLiteral("F12")))
            return;
        // The cloud logout runs here.
    });
}

void TFmMain::Refresh_RoomBle()
{
    // The Bluetooth lock board fills RoomBle_ListView here.
}
