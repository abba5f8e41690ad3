#pragma once

#include <QDialog>

#include "db/register_list.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class Session;

// The register of cards in circulation, for picking the lost card a new card replaces. A
// double-click picks the row's card (ReplaceCardNo, ReplaceFlag "01") and closes; closing without
// a pick leaves ReplaceFlag "00" and the caller goes back to duplicate mode.
class TFmBlackList : public QDialog {
    Q_OBJECT

public:
    // `caller`: 1 the guest card form, 2 the staff card window. `kind`: the kind being replaced.
    TFmBlackList(Session &s, int caller, const QString &kind, const QString &building, const QString &room,
                 QWidget *parent = nullptr);

    int caller() const { return m_caller; }
    // Whether a card was picked.
    bool picked() const;

private:
    void show(const QList<RegisterList::Row> &rows);
    void DBGrid1DblClick(int row);
    void Edit1Change(const QString &text);
    void Edit2Change(const QString &text);

    Session &m_s;
    int m_caller;
    RegisterList::Kinds m_kinds;
    QList<RegisterList::Row> m_rows;
    QTableWidget *DBGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
};
