#pragma once

#include <QList>
#include <QWidget>

#include "setup/operator_setup.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Session;

// The operator tab of the settings window: add, edit and delete operators. Passwords are stored
// as hashes and never shown; an empty password field on edit keeps the stored one.
class OperatorTab : public QWidget {
    Q_OBJECT

public:
    OperatorTab(Session &s, QWidget *parent = nullptr);
    void load();

signals:
    // Operators were added, renamed or deleted; the permission tab reloads its chooser.
    void operatorsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload(const QString &current = {});
    void rowChanged();
    void gridClicked();
    void addClicked();
    void editClicked();
    void deleteClicked();
    void saveClicked();
    void setFieldsEnabled(bool on, bool clear);

    Session &m_s;
    QTableWidget *DBGrid5;
    QLineEdit *Edit12, *Edit13, *Edit14, *Edit15;
    QPushButton *bitbtn8_1, *btnEdit, *bitbtn9_1, *bitbtn10_4;
    QList<OperatorRow> m_rows;
    OperatorEditMode m_mode = OperatorEditMode::Add;
};

// The permission tab: the fourteen flags of the operator chosen.
class PermissionTab : public QWidget {
    Q_OBJECT

public:
    PermissionTab(Session &s, QWidget *parent = nullptr);
    void load();

private:
    void operatorChosen();
    void allClicked(bool on);
    void saveClicked();

    Session &m_s;
    QComboBox *ComboBox4;
    QList<QCheckBox *> m_flags;  // ChekBx1 .. ChekBx14
    QCheckBox *CheckBox1;
    QPushButton *bitbtn10_3;
};
