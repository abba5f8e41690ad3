/*
 * Builds the login dialog in code and switches it between two modes. In normal login it asks for
 * operator number, password and language. In first start it also shows a hint, a name row and a
 * password confirmation row, and OK creates the first operator instead of logging in. prepare()
 * runs on each non-spontaneous show and re-reads from the database whether the upgrade button and
 * first-start mode apply. setFirstStart() is the one place that shows or hides the first-start
 * rows and resizes the dialog, and a language change goes through it as well.
 */
#include "app/login_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "app/first_operator.h"
#include "app/lock_upgrade.h"
#include "app/operator_auth.h"
#include "app/session.h"
#include "ui/captions.h"
#include "ui/hint.h"
#include "ui/named.h"
#include "ui/pictures.h"

namespace {

using ui::named;

// Each row holds an object name, a catalogue section and a key; the two first-start rows read from
// the FirstStart section.
const ui::Caption kCaptions[] = {
    {"lblUserName", "label", "lb20"}, {"lblPassword", "label", "Password"}, {"lblLanguage", "label", "Language"},
    {"btnOK", "bitbtn", "OK"},        {"btnClose", "bitbtn", "Close"},      {"lblName", "label", "lb6"},
    {"lblConfirm", "FirstStart", "Confirm"}, {"lblFirstHint", "FirstStart", "Hint"},
};

}  // namespace

TFmLogin::TFmLogin(Session &s, QWidget *parent) : QDialog(parent), m_s(s)
{
    setObjectName(QStringLiteral("TFmLogin"));
    setModal(true);

    Image1 = named<QLabel>(this, "Image1");
    Image1->setAlignment(Qt::AlignCenter);
    // The picture set in prepare() is scaled to this fixed size.
    Image1->setFixedSize(170, 210);
    lblFirstHint = named<QLabel>(this, "lblFirstHint");
    lblFirstHint->setWordWrap(true);
    // A fixed width gives heightForWidth() in setFirstStart() a stable width to measure the
    // wrapped text against.
    lblFirstHint->setFixedWidth(330);
    lblUserName = named<QLabel>(this, "lblUserName");
    Edit1 = named<QLineEdit>(this, "Edit1");
    lblName = named<QLabel>(this, "lblName");
    edtName = named<QLineEdit>(this, "edtName");
    lblPassword = named<QLabel>(this, "lblPassword");
    Edit2 = named<QLineEdit>(this, "Edit2");
    Edit2->setEchoMode(QLineEdit::Password);
    lblConfirm = named<QLabel>(this, "lblConfirm");
    edtConfirm = named<QLineEdit>(this, "edtConfirm");
    edtConfirm->setEchoMode(QLineEdit::Password);
    lblLanguage = named<QLabel>(this, "lblLanguage");
    cmbLanguage = named<QComboBox>(this, "cmbLanguage");
    btnOK = named<QPushButton>(this, "btnOK");
    btnClose = named<QPushButton>(this, "btnClose");
    btnupgrade = named<QPushButton>(this, "btnupgrade");
    // btnupgrade has no row in kCaptions, so it keeps this text.
    btnupgrade->setText(QStringLiteral("btnupgrade"));
    // Enter is handled by the fields themselves, so no button may take it as the default.
    for (QPushButton *b : {btnOK, btnClose, btnupgrade}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(90);
    }

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    int row = 0;
    // The hint spans both columns in the first row.
    form->addWidget(lblFirstHint, row++, 0, 1, 2);
    // Label/field pairs take one row each after the hint; the name and confirm rows are hidden
    // outside first start.
    for (auto [label, field] : {std::pair<QLabel *, QWidget *>{lblUserName, Edit1}, {lblName, edtName},
                                {lblPassword, Edit2}, {lblConfirm, edtConfirm}, {lblLanguage, cmbLanguage}}) {
        form->addWidget(label, row, 0);
        form->addWidget(field, row++, 1);
        field->setMinimumWidth(200);
    }
    // Stretch on the row after the last field keeps the fields at the top.
    form->setRowStretch(row, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnupgrade);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);

    auto *right = new QVBoxLayout;
    right->addLayout(form, 1);
    right->addLayout(buttons);

    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(14, 14, 14, 14);
    top->setSpacing(16);
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(right, 1);

    // btnupgrade is left out of this explicit chain.
    setTabOrder(Edit1, edtName);
    setTabOrder(edtName, Edit2);
    setTabOrder(Edit2, edtConfirm);
    setTabOrder(edtConfirm, cmbLanguage);
    setTabOrder(cmbLanguage, btnOK);
    setTabOrder(btnOK, btnClose);

    // focusNextChild() skips hidden widgets, so outside first start Enter in the number field
    // lands on the password field.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(edtName, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // In first start Enter moves on to the confirmation; otherwise it submits.
    connect(Edit2, &QLineEdit::returnPressed, this, [this] {
        if (m_firstStart)
            edtConfirm->setFocus();
        else
            btnOK->click();
    });
    // The confirmation field is visible only in first start, so this submits the creation.
    connect(edtConfirm, &QLineEdit::returnPressed, btnOK, &QPushButton::click);
    connect(btnOK, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { btnOKClick(); }); });
    // Close is not guarded; it only sets a flag and rejects.
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(btnupgrade, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { btnupgradeClick(); }); });
    // activated fires only on a user's choice, not on setCurrentIndex() calls made in code.
    connect(cmbLanguage, &QComboBox::activated, this,
            [this](int i) { ui::guarded(this, [this, i] { cmbLanguageChange(i); }); });

    // The dialog starts in login mode; prepare() decides the real mode when it is shown.
    setFirstStart(false);
}

void TFmLogin::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows, such as the window being restored, skip prepare(), so typed text and the
    // mode are kept.
    if (!e->spontaneous())
        ui::guarded(this, [this] { prepare(); });
}

void TFmLogin::prepare()
{
    // Cleared so that a reused dialog does not report an earlier close.
    m_closeRequested = false;
    btnupgrade->setVisible(LockUpgrade::needed(m_s.dm));
    setFirstStart(FirstOperator::needed(m_s.dm));
    setCaptions();
    // An about.jpg in the program folder takes the place of the built-in picture.
    QPixmap picture = ui::pictures::fromFolder(m_s.settings.programFolder(), QStringLiteral("about.jpg"));
    if (picture.isNull())
        picture = ui::pictures::loginPicture();
    Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    // Signals stay blocked while the list is cleared, refilled and selected.
    const QSignalBlocker block(cmbLanguage);
    cmbLanguage->clear();
    if (TMyXml *x = m_s.settings.settings())
        cmbLanguage->addItems(x->GetXmlList({}, QStringLiteral("LangList")));
    // If the current language is not in the list, findText() gives -1 and nothing is selected.
    cmbLanguage->setCurrentIndex(cmbLanguage->findText(m_s.settings.currentLanguage()));
    Edit1->setFocus();
}

void TFmLogin::setFirstStart(bool on)
{
    // The title set by setCaptions() below depends on this flag, so it is stored first.
    m_firstStart = on;
    for (QWidget *w : std::initializer_list<QWidget *>{lblFirstHint, lblName, edtName, lblConfirm, edtConfirm})
        w->setVisible(on);
    setCaptions();
    // The wrapped hint needs its height worked out for the width it gets.
    lblFirstHint->setMinimumHeight(on ? lblFirstHint->heightForWidth(lblFirstHint->width()) : 0);
    // The layout is activated before adjustSize() so the dialog grows or shrinks to the rows now
    // visible.
    layout()->activate();
    adjustSize();
}

void TFmLogin::setCaptions()
{
    ui::applyCaptions(this, m_s, kCaptions);
    setWindowTitle(m_firstStart ? m_s.text(QStringLiteral("FirstStart"), QStringLiteral("Title"))
                                : m_s.text(QStringLiteral("Menu"), QStringLiteral("m12")));
    // The session keeps the translated word for "Language" for use outside this dialog.
    m_s.LanguageLabel = m_s.text(QStringLiteral("label"), QStringLiteral("Language"));
}

void TFmLogin::btnOKClick()
{
    if (m_firstStart) {
        // The fields are passed in Request's member order: id, name, password, confirm.
        const Outcome o =
            FirstOperator::create(m_s.dm, {Edit1->text(), edtName->text(), Edit2->text(), edtConfirm->text()});
        ui::Hint::show(m_s, o, this);
        if (!o.ok) {
            // Someone else created an operator meanwhile: log in as usual.
            if (!FirstOperator::needed(m_s.dm))
                setFirstStart(false);
            return;
        }
        // Now log in with what was just created.
        Edit1->setText(Edit1->text().trimmed());
        Edit2->clear();
        edtConfirm->clear();
        edtName->clear();
        setFirstStart(false);
        Edit2->setFocus();
        return;
    }
    // On failure the hint is shown and focus returns to the number field; accept() runs only after
    // a successful login.
    const Outcome o = OperatorAuth::login(m_s, Edit1->text(), Edit2->text());
    if (!o.ok) {
        ui::Hint::show(m_s, o, this);
        Edit1->setFocus();
        return;
    }
    accept();
}

void TFmLogin::btnCloseClick()
{
    m_closeRequested = true;
    // reject() alone cannot be told apart from other cancels, so the flag lets the caller see that
    // Close was pressed.
    reject();
}

void TFmLogin::btnupgradeClick()
{
    // The button stays visible until the dialog is shown again.
    ui::Hint::show(m_s, LockUpgrade::run(m_s.dm), this);
}

void TFmLogin::cmbLanguageChange(int index)
{
    const QString name = cmbLanguage->itemText(index);
    // An empty entry, or choosing the language already in use, does nothing.
    if (name.isEmpty() || name == m_s.settings.currentLanguage())
        return;
    const Outcome o = m_s.settings.ChangeLanguage(name);
    // After a failed switch the hint is shown and the combo is set back to the language still in
    // effect, with signals blocked.
    if (!o.ok) {
        ui::Hint::show(m_s, o, this);
        const QSignalBlocker block(cmbLanguage);
        cmbLanguage->setCurrentIndex(cmbLanguage->findText(m_s.settings.currentLanguage()));
        return;
    }
    setFirstStart(m_firstStart);  // captions, and the size the new words need
    // Emitted after this dialog has re-captioned itself and resized.
    emit languageChanged();
}
