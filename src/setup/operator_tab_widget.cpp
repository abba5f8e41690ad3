/*
 * Builds the operator and permission tabs of the settings window and drives them through
 * OperatorSetup and PermissionSetup. The operator tab switches its buttons and fields between
 * three states. In browsing, the fields are disabled and show the current grid row. In adding, all
 * fields are enabled and cleared. In editing, the number is locked and the other fields are
 * enabled. m_mode records which of the last two the save button applies to. After a successful
 * save or delete, the grid reloads and operatorsChanged is emitted. The permission tab loads the
 * chosen operator's fourteen stored flags into check boxes and writes them back on save.
 */
#include "setup/operator_tab_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "setup/setup_grid_widget.h"
#include "ui/captions.h"
#include "ui/hint.h"
#include "ui/named.h"

namespace {

using ui::named;

// Each entry names a widget and then the section and key of its text; btnEdit takes the text of
// bitbtn6.
const ui::Caption kOperatorCaptions[] = {
    {"lb11", "label", "UserName"},      {"lb6", "label", "lb6"},
    {"lb12", "label", "lb12"},          {"lb22", "label", "Password"},
    {"bitbtn8_1", "bitbtn", "bitbtn8"}, {"btnEdit", "bitbtn", "bitbtn6"},
    {"bitbtn9_1", "bitbtn", "bitbtn9"}, {"bitbtn10_4", "bitbtn", "bitbtn10"},
};

const ui::Caption kPermissionCaptions[] = {
    {"lb6_1", "label", "lb6"},
    {"CheckBox14", "CheckBox", "CheckBox14"},
    {"CheckBox1", "RadioButton", "RadioButton19"},
    {"bitbtn10_3", "bitbtn", "bitbtn10"},
};

}  // namespace

// --- operators -------------------------------------------------------------------------------------

OperatorTab::OperatorTab(Session &s, QWidget *parent) : QWidget(parent), m_s(s)
{
    DBGrid5 = setupui::grid(this, QStringLiteral("DBGrid5"),
                            {s.text(QStringLiteral("label"), QStringLiteral("UserName")),
                             s.text(QStringLiteral("label"), QStringLiteral("lb6")),
                             s.text(QStringLiteral("label"), QStringLiteral("lb12")),
                             s.text(QStringLiteral("label"), QStringLiteral("Password"))});
    // The fourth column is headed Password, but reload always fills it empty and it stays hidden.
    DBGrid5->setColumnHidden(3, true);
    auto *form = new QGridLayout;
    // Binds each label and edit name to its member pointer, so the loop creates all four pairs in
    // order, one grid row each.
    const struct {
        const char *label;
        const char *edit;
        QLineEdit **field;
    } rows[] = {{"lb11", "Edit12", &Edit12},
                {"lb6", "Edit13", &Edit13},
                {"lb12", "Edit14", &Edit14},
                {"lb22", "Edit15", &Edit15}};
    int row = 0;
    for (const auto &r : rows) {
        form->addWidget(named(new QLabel(this), QString::fromLatin1(r.label)), row, 0);
        *r.field = named(new QLineEdit(this), QString::fromLatin1(r.edit));
        form->addWidget(*r.field, row++, 1);
        // Enter moves on to the next control.
        connect(*r.field, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    Edit15->setEchoMode(QLineEdit::Password);
    Edit15->setPlaceholderText(s.text(QStringLiteral("Extra"), QStringLiteral("PasswordKept")));
    bitbtn8_1 = named(new QPushButton(this), QStringLiteral("bitbtn8_1"));
    btnEdit = named(new QPushButton(this), QStringLiteral("btnEdit"));
    bitbtn9_1 = named(new QPushButton(this), QStringLiteral("bitbtn9_1"));
    bitbtn10_4 = named(new QPushButton(this), QStringLiteral("bitbtn10_4"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {bitbtn8_1, btnEdit, bitbtn9_1, bitbtn10_4})
        buttons->addWidget(b);
    // The button row spans both columns under the fields, and the stretch row below pushes the
    // form to the top.
    form->addLayout(buttons, row++, 0, 1, 2);
    form->setRowStretch(row, 1);
    auto *main = new QHBoxLayout(this);
    main->addWidget(DBGrid5, 3);
    main->addLayout(form, 2);
    ui::applyCaptions(this, s, kOperatorCaptions);

    // Starts in browsing: fields are disabled and empty, and save stays off until a number is
    // typed in add or edit.
    setFieldsEnabled(false, true);
    bitbtn10_4->setEnabled(false);
    // guard routes a handler through ui::guarded; here only delete and save, which write to the
    // database, are wrapped.
    const auto guard = [this](auto f) { return [this, f] { ui::guarded(this, f); }; };
    connect(DBGrid5, &QTableWidget::currentCellChanged, this, [this] { rowChanged(); });
    connect(DBGrid5, &QTableWidget::cellClicked, this, [this] { gridClicked(); });
    connect(bitbtn8_1, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { editClicked(); });
    connect(bitbtn9_1, &QPushButton::clicked, this, guard([this] { deleteClicked(); }));
    connect(bitbtn10_4, &QPushButton::clicked, this, guard([this] { saveClicked(); }));
    // Save is enabled only while delete is disabled, which add and edit both ensure. When
    // rowChanged fills the number while browsing, delete is enabled, so save stays off.
    connect(Edit12, &QLineEdit::textChanged, this,
            [this](const QString &t) { bitbtn10_4->setEnabled(!t.trimmed().isEmpty() && !bitbtn9_1->isEnabled()); });
    // The filter checks a newly typed number for duplicates when focus leaves the field.
    Edit12->installEventFilter(this);
}

void OperatorTab::load() { reload(); }

void OperatorTab::reload(const QString &current)
{
    m_rows = OperatorSetup::list(m_s);
    QList<QStringList> cells;
    for (const OperatorRow &o : m_rows)
        cells << QStringList{o.id, o.name, o.code, QString()};
    setupui::setRows(DBGrid5, cells);
    // Falls back to row 0 when current is empty or not found, for example after a delete.
    int at = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == current)
            at = i;
    if (!m_rows.isEmpty())
        DBGrid5->setCurrentCell(at, 0);
    // Called directly because currentCellChanged does not fire when the current cell stays the
    // same, and the buttons must also update for an empty list.
    rowChanged();
}

void OperatorTab::rowChanged()
{
    const int row = DBGrid5->currentRow();
    // Only while browsing: a row change must not overwrite what is being typed.
    if (row >= 0 && row < m_rows.size() && !Edit12->isEnabled() && !Edit13->isEnabled()) {
        Edit12->setText(m_rows.at(row).id);
        Edit13->setText(m_rows.at(row).name);
        Edit14->setText(m_rows.at(row).code);
        Edit15->clear();
    }
    // Delete and edit need at least one operator in the grid.
    bitbtn9_1->setEnabled(!m_rows.isEmpty());
    btnEdit->setEnabled(!m_rows.isEmpty());
}

void OperatorTab::setFieldsEnabled(bool on, bool clear)
{
    // With clear false, the values stay in the fields; gridClicked relies on this so that
    // rowChanged can refill them.
    for (QLineEdit *e : {Edit12, Edit13, Edit14, Edit15}) {
        e->setEnabled(on);
        if (clear)
            e->clear();
    }
}

void OperatorTab::gridClicked()
{
    // A grid click leaves add or edit: the fields lock, and rowChanged then shows the clicked row.
    setFieldsEnabled(false, false);
    bitbtn8_1->setEnabled(true);
    rowChanged();
}

void OperatorTab::addClicked()
{
    m_mode = OperatorEditMode::Add;
    setFieldsEnabled(true, true);
    Edit12->setFocus();
    for (QPushButton *b : {bitbtn8_1, bitbtn9_1, btnEdit})
        b->setEnabled(false);
}

void OperatorTab::editClicked()
{
    m_mode = OperatorEditMode::Edit;
    for (QPushButton *b : {bitbtn8_1, bitbtn9_1, btnEdit})
        b->setEnabled(false);
    bitbtn10_4->setEnabled(true);
    // The number stays locked because an edit saves by number.
    Edit12->setEnabled(false);
    for (QLineEdit *e : {Edit13, Edit14, Edit15})
        e->setEnabled(true);
    // With the password left empty, save keeps the stored hash.
    Edit15->clear();
}

bool OperatorTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit12 && event->type() == QEvent::FocusOut && m_mode == OperatorEditMode::Add &&
        Edit12->isEnabled()) {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window or to a popup menu does not trigger the check, so switching
        // windows does not raise the hint and pull focus back.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
            ui::guarded(this, [this] {
                if (Outcome o = OperatorSetup::checkNewId(m_s, Edit12->text()); !o.ok) {
                    ui::Hint::show(m_s, o, this);
                    // Focus returns to the number, so a taken number has to be changed before the
                    // user moves on within the tab.
                    Edit12->setFocus();
                }
            });
        }
    }
    // The event is never consumed; it always goes on to default handling.
    return QWidget::eventFilter(watched, event);
}

void OperatorTab::saveClicked()
{
    const OperatorRequest req{m_mode, Edit12->text(), Edit13->text(), Edit14->text(), Edit15->text()};
    if (Outcome o = OperatorSetup::save(m_s, req); !o.ok) {
        ui::Hint::show(m_s, o, this);
        // On add, the failures are an empty or taken number, so focus goes back to that field.
        if (m_mode == OperatorEditMode::Add)
            Edit12->setFocus();
        return;
    }
    // The grid reselects the saved operator by its trimmed number.
    reload(req.id.trimmed());
    setFieldsEnabled(false, true);
    bitbtn8_1->setEnabled(true);
    bitbtn10_4->setEnabled(false);
    emit operatorsChanged();
}

void OperatorTab::deleteClicked()
{
    const QString id = Edit12->text().trimmed();
    // The question is asked even for an empty number, and the empty check after it then does
    // nothing.
    if (!ui::Hint::askText(m_s.outcomeText(OperatorSetup::deleteQuestion(id)), this, ui::Buttons::OkCancel))
        return;
    if (id.isEmpty())
        return;
    // The removed-row count is ignored; the reloaded grid shows the result.
    OperatorSetup::remove(m_s, id);
    setFieldsEnabled(false, true);
    reload();
    emit operatorsChanged();
}

// --- permissions -----------------------------------------------------------------------------------

PermissionTab::PermissionTab(Session &s, QWidget *parent) : QWidget(parent), m_s(s)
{
    auto *lb6_1 = named(new QLabel(this), QStringLiteral("lb6_1"));
    ComboBox4 = named(new QComboBox(this), QStringLiteral("ComboBox4"));
    auto *box = named(new QGroupBox(this), QStringLiteral("CheckBox14"));
    auto *grid = new QGridLayout(box);
    // Lays the boxes out in two columns of seven, with F1 to F7 on the left and F8 to F14 on the
    // right; n = 9 goes to row 1, column 1. The hidden F9 and F10 boxes are still created, so
    // m_flags[i] always matches F(i+1).
    for (int n = 1; n <= PermissionSetup::kFlagCount; ++n) {
        auto *c = named(new QCheckBox(s.text(QStringLiteral("permission"), QStringLiteral("F%1").arg(n)), box),
                        QStringLiteral("ChekBx%1").arg(n));
        c->setVisible(PermissionSetup::flagShown(n));
        grid->addWidget(c, (n - 1) % 7, (n - 1) / 7);
        m_flags << c;
    }
    CheckBox1 = named(new QCheckBox(this), QStringLiteral("CheckBox1"));
    bitbtn10_3 = named(new QPushButton(this), QStringLiteral("bitbtn10_3"));
    // Save stays off until an operator is chosen.
    bitbtn10_3->setEnabled(false);

    auto *top = new QHBoxLayout;
    top->addWidget(lb6_1);
    top->addWidget(ComboBox4, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addStretch(1);
    bottom->addWidget(bitbtn10_3);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(box, 1);
    v->addLayout(bottom);
    ui::applyCaptions(this, s, kPermissionCaptions);

    // activated fires only on a user choice, not when load refills the box.
    connect(ComboBox4, &QComboBox::activated, this, [this] { ui::guarded(this, [this] { operatorChosen(); }); });
    // Sets every box, the hidden F9 and F10 included.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) { allClicked(on); });
    connect(bitbtn10_3, &QPushButton::clicked, this, [this] { ui::guarded(this, [this] { saveClicked(); }); });
}

void PermissionTab::load()
{
    QStringList labels;
    for (const OperatorChoice &c : PermissionSetup::operatorChoices(m_s))
        labels << c.label;
    setupui::fill(ComboBox4, labels, true);
}

void PermissionTab::operatorChosen()
{
    const QString name = PermissionSetup::nameFromChoice(ComboBox4->currentText());
    // Save is enabled even when no name can be parsed; PermissionSetup::save then reports Msg29.
    bitbtn10_3->setEnabled(true);
    const PermissionSetup::Flags f = PermissionSetup::flagsFor(m_s, name);
    for (int i = 0; i < m_flags.size(); ++i)
        m_flags.at(i)->setChecked(f[size_t(i)]);
}

void PermissionTab::allClicked(bool on)
{
    for (QCheckBox *c : m_flags)
        c->setChecked(on);
}

void PermissionTab::saveClicked()
{
    PermissionSetup::Flags f{};
    for (int i = 0; i < m_flags.size(); ++i)
        f[size_t(i)] = m_flags.at(i)->isChecked();
    const Result<QString> r = PermissionSetup::save(m_s, PermissionSetup::nameFromChoice(ComboBox4->currentText()), f);
    if (!r) {
        ui::Hint::show(m_s, r.failure(), this);
        return;
    }
    // After a successful save, the button stays off until an operator is chosen again.
    bitbtn10_3->setEnabled(false);
}
