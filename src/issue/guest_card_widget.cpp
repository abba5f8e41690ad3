/*
 * Builds the front-desk guest card page: room, nights, guest and check-out fields, door, sub-room
 * and option boxes, command buttons and a result label. Each command button reads the controls
 * into a GuestCardRequest through request and passes it to GuestCard::issue. issue then shows the
 * outcome and feeds the host's status panel; after a recorded issue it also refreshes the board
 * and resets the room-list and mode controls. The nights field and check-out date keep each other
 * in step through m_settingDate and a signal blocker. The replacement modes open the blacklist
 * dialog to pick a lost card, and the elevator button opens the floor dialog, which leaves its
 * floors in the session.
 */
#include "issue/guest_card_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/session.h"
#include "card/card_image.h"
#include "db/blacklist_window.h"
#include "issue/elev_window.h"
#include "ui/captions.h"
#include "ui/hint.h"
#include "ui/named.h"

namespace {

using ui::named;

// The first name of each entry is an object name given in the constructor; setCaptions hands the
// whole table to ui::applyCaptions.
const ui::Caption kCaptions[] = {
    {"lbRoom", "label", "lb1"},          {"CheckBox12", "CheckBox", "CheckBox12"},
    {"lbNights", "label", "lb2"},        {"lbName", "label", "lb3"},
    {"lbId", "label", "lb4"},            {"lbCheckOut", "label", "lb5"},
    {"GroupBox1", "GroupBox", "GroupBox1"}, {"RadioButton17", "RadioButton", "RadioButton17"},
    {"ChkFS", "label", "ChkFS"},         {"ChkCK", "label", "lbck"},
    {"GroupBox4", "label", "lb46"},      {"CheckBox9", "CheckBox", "CheckBox9"},
    {"BitBtn1", "bitbtn", "NewEncode"},  {"SBDuplicate", "bitbtn", "Duplicate"},
    {"SBNewCard", "bitbtn", "Suspend"},  {"BitBtn3", "Title", "ElevFloorTitle"},
    {"BtnCR", "Cardtype", "P12"},
};

}  // namespace

GuestCardForm::GuestCardForm(Session &s, Host host, QWidget *parent) : QWidget(parent), m_s(s), m_host(std::move(host))
{
    setObjectName(QStringLiteral("GuestCardForm"));
    auto *grid = new QGridLayout;
    auto label = [this](const char *name) { return named<QLabel>(this, name); };

    Edit1 = named<QLineEdit>(this, "Edit1");
    CheckBox12 = named<QCheckBox>(this, "CheckBox12");
    Edit2 = named<QLineEdit>(this, "Edit2");
    // Nights start at 1; the end of the constructor sets tomorrow as check-out, so the two fields
    // agree from the start.
    Edit2->setText(QStringLiteral("1"));
    Edit2->setMaximumWidth(80);
    Edit3 = named<QLineEdit>(this, "Edit3");
    Edit4 = named<QLineEdit>(this, "Edit4");
    DateTimePicker1 = named<QDateEdit>(this, "DateTimePicker1");
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker2 = named<QTimeEdit>(this, "DateTimePicker2");
    DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm"));

    grid->addWidget(label("lbRoom"), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(CheckBox12, 0, 2);
    grid->addWidget(label("lbNights"), 1, 0);
    grid->addWidget(Edit2, 1, 1, Qt::AlignLeft);
    grid->addWidget(label("lbName"), 2, 0);
    grid->addWidget(Edit3, 2, 1, 1, 2);
    grid->addWidget(label("lbId"), 3, 0);
    grid->addWidget(Edit4, 3, 1, 1, 2);
    grid->addWidget(label("lbCheckOut"), 4, 0);
    auto *when = new QHBoxLayout;
    when->addWidget(DateTimePicker1);
    when->addWidget(DateTimePicker2);
    when->addStretch(1);
    grid->addLayout(when, 4, 1, 1, 2);

    GroupBox1 = named<QGroupBox>(this, "GroupBox1");
    auto *doors = new QGridLayout(GroupBox1);
    // Door boxes CheckBox1-CheckBox8 sit in two rows of four, in the order request copies into
    // doors; setCaptions reads their texts by the same numbers.
    for (int i = 1; i <= 8; ++i) {
        auto *b = new QCheckBox(GroupBox1);
        b->setObjectName(QStringLiteral("CheckBox%1").arg(i));
        doors->addWidget(b, (i - 1) / 4, (i - 1) % 4);
        m_doors.append(b);
    }
    SubRoomGroup = named<QGroupBox>(this, "RadioButton17");
    auto *subs = new QHBoxLayout(SubRoomGroup);
    for (const char *n : {"SubRoomA", "SubRoomB", "SubRoomC", "SubRoomD"}) {
        auto *b = named<QCheckBox>(SubRoomGroup, n);
        // n[7] is the character after "SubRoom", so the boxes read A to D.
        b->setText(QString(QLatin1Char(n[7])));
        subs->addWidget(b);
        m_subRooms.append(b);
    }
    // Stays hidden until Edit1Change finds a single room whose type has sub-rooms; request sends
    // this visibility as subRoomGroupVisible.
    SubRoomGroup->hide();
    ChkFS = named<QCheckBox>(this, "ChkFS");
    ChkCK = named<QCheckBox>(this, "ChkCK");
    // Never shown by this form, but request still sends its state as normallyOpenOption.
    ChkCK->hide();
    GroupBox4 = named<QGroupBox>(this, "GroupBox4");
    auto *opts = new QHBoxLayout(GroupBox4);
    // CheckBox16-18 start ticked, matching the request's default. The first cannot be changed, and
    // although the group is hidden, request still sends all three states.
    for (int i = 16; i <= 18; ++i) {
        auto *b = new QCheckBox(GroupBox4);
        b->setObjectName(QStringLiteral("CheckBox%1").arg(i));
        b->setChecked(true);
        opts->addWidget(b);
        m_options.append(b);
    }
    m_options.first()->setEnabled(false);
    GroupBox4->hide();
    CheckBox9 = named<QCheckBox>(this, "CheckBox9");
    // Hidden; pickLostCard and issue set it, and request passes it on as replacementBox.
    CheckBox9->hide();

    BitBtn1 = named<QPushButton>(this, "BitBtn1");
    SBDuplicate = named<QPushButton>(this, "SBDuplicate");
    SBNewCard = named<QPushButton>(this, "SBNewCard");
    // Duplicate and the replacement mode form an exclusive pair with Duplicate on by default;
    // SBNewCard1 stays outside the group.
    for (QPushButton *b : {SBDuplicate, SBNewCard})
        b->setCheckable(true);
    auto *modes = new QButtonGroup(this);
    modes->addButton(SBDuplicate);
    modes->addButton(SBNewCard);
    modes->setExclusive(true);
    SBDuplicate->setChecked(true);
    BitBtn3 = named<QPushButton>(this, "BitBtn3");
    BtnCR = named<QPushButton>(this, "BtnCR");
    BtnCR->hide();
    SBNewCard1 = named<QPushButton>(this, "SBNewCard1");
    SBNewCard1->setCheckable(true);
    SBNewCard1->hide();
    m_result = named<QLabel>(this, "lbResult");

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, SBDuplicate, SBNewCard, BitBtn3, BtnCR, SBNewCard1}) {
        b->setMinimumHeight(34);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);

    auto *right = new QVBoxLayout;
    right->addWidget(GroupBox1);
    right->addWidget(SubRoomGroup);
    auto *flags = new QHBoxLayout;
    flags->addWidget(ChkFS);
    flags->addWidget(ChkCK);
    flags->addWidget(CheckBox9);
    flags->addStretch(1);
    right->addLayout(flags);
    right->addWidget(GroupBox4);
    right->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(grid, 3);
    top->addLayout(right, 2);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->addLayout(top);
    v->addLayout(buttons);
    v->addWidget(m_result);

    // cmd turns a member function into a slot that runs it through ui::guarded, so every handler
    // below goes the same way.
    const auto cmd = [this](void (GuestCardForm::*f)()) { return [this, f] { ui::guarded(this, [&] { (this->*f)(); }); }; };
    connect(BitBtn1, &QPushButton::clicked, this, cmd(&GuestCardForm::BitBtn1Click));
    connect(SBDuplicate, &QPushButton::clicked, this, cmd(&GuestCardForm::SBDuplicateClick));
    connect(SBNewCard, &QPushButton::clicked, this, cmd(&GuestCardForm::SBNewCardClick));
    connect(BtnCR, &QPushButton::clicked, this, cmd(&GuestCardForm::BtnCRClick));
    connect(SBNewCard1, &QPushButton::clicked, this, cmd(&GuestCardForm::SBNewCard1Click));
    connect(BitBtn3, &QPushButton::clicked, this, cmd(&GuestCardForm::BitBtn3Click));
    connect(CheckBox12, &QCheckBox::clicked, this, cmd(&GuestCardForm::CheckBox12Click));
    // textChanged also fires on setText, so rooms added from the board re-evaluate the sub-room
    // group and lock id too.
    connect(Edit1, &QLineEdit::textChanged, this, cmd(&GuestCardForm::Edit1Change));
    connect(Edit2, &QLineEdit::textChanged, this, cmd(&GuestCardForm::Edit2Change));
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, cmd(&GuestCardForm::DateTimePicker1Change));

    // The date handler is already connected, so this writes nightsUntil of tomorrow, 1, into
    // Edit2.
    DateTimePicker1->setDate(m_s.clock.now().date().addDays(1));
    loadCheckOutTime();
    setCaptions();
}

void GuestCardForm::setCaptions()
{
    ui::applyCaptions(this, m_s, kCaptions);
    for (int i = 0; i < m_doors.size(); ++i)
        m_doors[i]->setText(m_s.text(QStringLiteral("CheckBox"), QStringLiteral("CheckBox%1").arg(i + 1)));
    for (int i = 0; i < m_options.size(); ++i)
        m_options[i]->setText(m_s.text(QStringLiteral("CheckBox"), QStringLiteral("CheckBox%1").arg(16 + i)));
    SBNewCard1->setText(m_s.text(QStringLiteral("bitbtn"), QStringLiteral("Suspend")) + QStringLiteral("01"));
    // What the operator may do decides what the form offers.
    const GuestCard::GuestOptions options = GuestCard::optionsFor(m_s);
    ChkFS->setVisible(options.deadlockChoice);
    ChkFS->setChecked(options.deadlockAtStart);
    BitBtn3->setVisible(options.elevator);
}

void GuestCardForm::loadCheckOutTime()
{
    // The setting is parsed as H:mm, for example "9:30" or "14:00"; an empty or malformed text
    // falls back to 12:00.
    const QTime t = QTime::fromString(m_s.settings.value(QStringLiteral("CheckOutTime")), QStringLiteral("H:mm"));
    DateTimePicker2->setTime(t.isValid() ? t : QTime(12, 0));
}

GuestCardRequest GuestCardForm::request(GuestCommand command) const
{
    GuestCardRequest r;
    r.command = command;
    // Host callbacks are optional; a missing one gives an empty building or floor.
    r.building = m_host.building ? m_host.building().trimmed() : QString();
    r.floor = m_host.floor ? m_host.floor().trimmed() : QString();
    r.roomText = Edit1->text().trimmed();
    r.guestName = Edit3->text().trimmed();
    r.guestId = Edit4->text().trimmed();
    r.checkoutDate = DateTimePicker1->date();
    r.checkoutTime = DateTimePicker2->time();
    for (int i = 0; i < 8; ++i)
        r.doors[i] = m_doors.at(i)->isChecked();
    // isVisibleTo(this) is true when the group would show inside the form, even while the form
    // itself is hidden.
    r.subRoomGroupVisible = SubRoomGroup->isVisibleTo(this);
    for (int i = 0; i < 4; ++i)
        r.subRooms[i] = m_subRooms.at(i)->isChecked();
    r.deadlock = ChkFS->isChecked();
    r.normallyOpenOption = ChkCK->isChecked();
    for (int i = 0; i < 3; ++i)
        r.options[i] = m_options.at(i)->isChecked();
    // Elevator floors are written exactly when the F13 permission made BitBtn3 visible in
    // setCaptions.
    r.writeElevator = BitBtn3->isVisibleTo(this);
    r.replacementBox = CheckBox9->isChecked();
    return r;
}

void GuestCardForm::issue(GuestCommand command)
{
    const GuestCardOutcome out = GuestCard::issue(m_s, request(command));
    // Taken from the outcome before anything else, whether or not a card was written.
    CheckBox9->setChecked(out.replacementBox);
    if (out.result.isEmpty()) {
        // Nothing was written: the reason, and the form stays as it was.
        ui::Hint::show(m_s, out.outcome, this);
        return;
    }
    // The same text goes to the result label and, when the host provides it, to the status panel
    // with the station's WriteStatus.
    const QString text = m_s.outcomeText(out.outcome);
    m_result->setText(text);
    if (m_host.writeStatus)
        m_host.writeStatus(m_s.station().WriteStatus, text);
    if (out.recorded) {
        // A normally-open card changes no room, so the board stays as it is.
        if (m_host.refreshBoard && command != GuestCommand::NormallyOpen)
            m_host.refreshBoard(m_host.building ? m_host.building().trimmed() : QString(),
                                m_host.floor ? m_host.floor().trimmed() : QString());
        // setChecked does not emit clicked, so CheckBox12Click is called by hand to re-enable the
        // replacement controls.
        CheckBox12->setChecked(false);
        CheckBox12Click();
        SBDuplicate->setChecked(true);
    }
    // Keeps an icon chosen by GuestCard::issue; only an unset icon is derived from ok.
    Outcome box = out.outcome;
    if (box.icon == HintIcon::None)
        box.icon = out.outcome.ok ? HintIcon::Information : HintIcon::Warning;
    ui::Hint::show(m_s, box, this);
}

void GuestCardForm::BitBtn1Click() { issue(GuestCommand::NewCard); }

void GuestCardForm::SBDuplicateClick() { issue(GuestCommand::Duplicate); }

void GuestCardForm::BtnCRClick() { issue(GuestCommand::NormallyOpen); }

void GuestCardForm::pickLostCard(const QString &kind)
{
    // Ticked before the dialog, so a pick leaves it on and only an empty pick clears it again.
    CheckBox9->setChecked(true);
    TFmBlackList w(m_s, 1, kind, m_host.building ? m_host.building().trimmed() : QString(), Edit1->text().trimmed(), this);
    w.exec();
    if (!w.picked()) {
        // Nothing picked: back to duplicate mode.
        SBDuplicate->setChecked(true);
        SBNewCard1->setChecked(false);
        CheckBox9->setChecked(false);
    }
}

void GuestCardForm::SBNewCardClick()
{
    // Acts only when the click leaves the replacement button checked.
    if (!SBNewCard->isChecked())
        return;
    pickLostCard(KindNames::load(textsOf(m_s.settings)).guest);
}

void GuestCardForm::SBNewCard1Click() { pickLostCard(KindNames::load(textsOf(m_s.settings)).normallyOpen); }

void GuestCardForm::BitBtn3Click()
{
    // An empty room shows Msg19 instead. Otherwise the dialog gets the guest's floor from the room
    // text, so 1203 gives 12.
    const QString room = Edit1->text().trimmed();
    if (room.isEmpty()) {
        ui::Hint::message(m_s, QStringLiteral("Msg19"), HintIcon::Warning, this);
        return;
    }
    TFmElev w(m_s, GuestForm::elevatorFloorHint(room), this);
    w.exec();
}

void GuestCardForm::Edit1Change()
{
    const QString room = Edit1->text().trimmed();
    const QString building = m_host.building ? m_host.building().trimmed() : QString();
    SubRoomGroup->setVisible(GuestCard::subRoomGroupVisible(m_s, building, room));
    // The lock id is only looked up for a single room; a room list leaves the last id in the
    // session.
    if (!room.contains(QLatin1Char('|')))
        m_s.currentLockId = m_s.dm.GetRoomLockIDFromRoomNo(building, room);
}

void GuestCardForm::Edit2Change() { Timer1Timer(); }

void GuestCardForm::Timer1Timer()
{
    // A non-number or an out-of-range nights text leaves the date as it is; an empty text sets
    // today.
    const auto date = GuestForm::checkoutForNights(Edit2->text(), m_s.clock.now());
    if (!date)
        return;
    // Stops DateTimePicker1Change from rewriting Edit2 while the operator is typing in it.
    m_settingDate = true;
    DateTimePicker1->setDate(*date);
    m_settingDate = false;
}

void GuestCardForm::DateTimePicker1Change()
{
    if (m_settingDate)
        return;
    // Blocking Edit2's signals keeps Edit2Change from moving the date back: picking a date five
    // days ahead writes 5 and nothing more.
    const QSignalBlocker quiet(Edit2);
    Edit2->setText(QString::number(GuestForm::nightsUntil(DateTimePicker1->date(), m_s.clock.now())));
}

void GuestCardForm::CheckBox12Click()
{
    // Room-list mode disables the replacement box and both mode buttons, so a replacement is only
    // picked for a single room.
    const bool single = !CheckBox12->isChecked();
    CheckBox9->setEnabled(single);
    SBNewCard->setEnabled(single);
    SBDuplicate->setEnabled(single);
}

void GuestCardForm::addRoomFromBoard(const QString &room)
{
    const QString building = m_host.building ? m_host.building().trimmed() : QString();
    // addRoom changes the list only for Set or Appended; the other results leave Edit1 and
    // R_FirstF as they were.
    GuestForm::RoomList list{Edit1->text(), R_FirstF, CheckBox12->isChecked()};
    const GuestForm::AddRoom r = GuestForm::addRoom(list, room, m_s.dm.GetRoomOfFloor(building, room));
    if (r == GuestForm::AddRoom::OtherFloor) {
        ui::Hint::message(m_s, QStringLiteral("Msg20"), HintIcon::Warning, this);
        return;
    }
    if (r == GuestForm::AddRoom::Ignored)
        return;
    R_FirstF = list.firstFloor;
    // setText fires Edit1Change, which updates the sub-room group and lock id for the new text.
    Edit1->setText(list.text);
    if (!Edit1->text().isEmpty())
        Edit2->setFocus();
}
