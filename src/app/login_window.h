#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;

// The operator login. Shown modally at start and again from the main window to change operator.
// On a database without operators it first lets the person at the desk create one.
class TFmLogin : public QDialog {
    Q_OBJECT

public:
    explicit TFmLogin(Session &s, QWidget *parent = nullptr);

    // btnClose was pressed: the program is to end (the dialog itself only reports cancelled).
    bool closeRequested() const { return m_closeRequested; }
    // The dialog is creating the first operator rather than logging in.
    bool firstStart() const { return m_firstStart; }
    void setCaptions();

signals:
    // The catalogue was switched; owners re-caption their own windows.
    void languageChanged();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void prepare();
    void setFirstStart(bool on);
    void btnOKClick();
    void btnCloseClick();
    void btnupgradeClick();
    void cmbLanguageChange(int index);

    Session &m_s;
    bool m_closeRequested = false;
    bool m_firstStart = false;
    QLabel *Image1;
    QLabel *lblFirstHint;
    QLabel *lblUserName;
    QLineEdit *Edit1;
    QLabel *lblName;
    QLineEdit *edtName;
    QLabel *lblPassword;
    QLineEdit *Edit2;
    QLabel *lblConfirm;
    QLineEdit *edtConfirm;
    QLabel *lblLanguage;
    QComboBox *cmbLanguage;
    QPushButton *btnOK;
    QPushButton *btnClose;
    QPushButton *btnupgrade;
};
