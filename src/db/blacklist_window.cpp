/*
 * Lists register rows for three kind names and writes the operator's pick into the session's
 * shared IssueTexts. The constructor resets ReplaceFlag, builds the grid and two search boxes
 * (only one of them shown), and fills the grid with the opening list. Each keystroke in a box
 * refills the grid through RegisterList, and a double-click copies that row's card number before
 * accepting. Every handler runs inside ui::guarded.
 */
#include "db/blacklist_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "card/card_image.h"
#include "ui/hint.h"

TFmBlackList::TFmBlackList(Session &s, int caller, const QString &kind, const QString &building, const QString &room,
                           QWidget *parent)
    : QDialog(parent), m_s(s), m_caller(caller)
{
    setObjectName(QStringLiteral("TFmBlackList"));
    setWindowTitle(s.text(QStringLiteral("Title"), QStringLiteral("BlackList")));
    const KindNames kinds = KindNames::load(textsOf(s.settings));
    // Holds the kind being replaced plus the guest and normally-open names from the settings
    // texts. The same three names go to every RegisterList call below.
    m_kinds = {kind, kinds.guest, kinds.normallyOpen};
    // Reset before anything can fail, so a window closed without a pick reads as no pick in
    // picked().
    s.issue.ReplaceFlag = QStringLiteral("00");

    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    // Header texts come from the catalogue's label section. Their order must match the cells array
    // in show, column by column.
    const char *titles[] = {"lb0", "lb1", "lb39", "lb20", "lb17", "lb19", "lb18", "lb24", "CheckOut"};
    DBGrid1->setColumnCount(9);
    QStringList headers;
    for (const char *t : titles)
        headers << s.text(QStringLiteral("label"), QString::fromLatin1(t));
    DBGrid1->setHorizontalHeaderLabels(headers);
    DBGrid1->setColumnWidth(0, 50);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        ui::guarded(this, [&] { DBGrid1DblClick(row); });
    });

    // One search row: by room for guest cards, by holder name for staff cards.
    auto *roomLabel = new QLabel(s.text(QStringLiteral("label"), QStringLiteral("lb1")), this);
    roomLabel->setObjectName(QStringLiteral("lb39"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto *nameLabel = new QLabel(s.text(QStringLiteral("label"), QStringLiteral("lb20")), this);
    nameLabel->setObjectName(QStringLiteral("lb1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Only one box is visible: the room box when searchFor answers Room for these kinds, the name
    // box otherwise.
    const bool byRoom = RegisterList::searchFor(m_kinds) == RegisterList::SearchBy::Room;
    roomLabel->setVisible(byRoom);
    Edit1->setVisible(byRoom);
    nameLabel->setVisible(!byRoom);
    Edit2->setVisible(!byRoom);
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &t) { ui::guarded(this, [&] { Edit1Change(t); }); });
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString &t) { ui::guarded(this, [&] { Edit2Change(t); }); });

    auto *search = new QHBoxLayout;
    search->addWidget(roomLabel);
    search->addWidget(Edit1);
    search->addWidget(nameLabel);
    search->addWidget(Edit2);
    search->addStretch(1);
    auto *v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addLayout(search);
    resize(900, 420);

    // Filled last, because show writes into DBGrid1 and m_rows.
    ui::guarded(this, [&] { show(RegisterList::opening(m_s.dm, m_kinds, building, room)); });
}

bool TFmBlackList::picked() const { return m_s.issue.ReplaceFlag == QLatin1String("01"); }

void TFmBlackList::show(const QList<RegisterList::Row> &rows)
{
    // m_rows keeps the listed rows so that a grid row index maps back to its card number. Sorting
    // is not enabled here, so the indexes stay aligned.
    m_rows = rows;
    DBGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const RegisterList::Row &r = rows.at(i);
        const QString cells[] = {r.building_name, r.Black_RoomName, r.staff_ID,      r.staff_name, r.Black_Type,
                                 r.Black_CardNo,  r.Black_IssueTm,  r.CheckIn,       r.CheckOut};
        for (int c = 0; c < 9; ++c)
            DBGrid1->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    // Selecting the first row only marks it; picking still needs a double-click.
    if (!rows.isEmpty())
        DBGrid1->selectRow(0);
}

void TFmBlackList::DBGrid1DblClick(int row)
{
    // Ignores an index that falls outside the listed rows.
    if (row < 0 || row >= m_rows.size())
        return;
    // The number is copied even when it is empty, but only a non-empty one sets "01". The dialog
    // is accepted either way, so callers test picked() rather than the dialog result.
    m_s.issue.ReplaceCardNo = m_rows.at(row).Black_CardNo;
    if (!m_s.issue.ReplaceCardNo.isEmpty())
        m_s.issue.ReplaceFlag = QStringLiteral("01");
    accept();
}

// Each change runs a new query with the box's whole text.
void TFmBlackList::Edit1Change(const QString &text) { show(RegisterList::byRoom(m_s.dm, m_kinds, text)); }

void TFmBlackList::Edit2Change(const QString &text) { show(RegisterList::byStaffName(m_s.dm, m_kinds, text)); }
