#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class Session;

// The hotel's list of room types: add, rename, delete. Rooms keep the type word they were
// stored with.
class TFrmModifyRoomType : public QDialog {
    Q_OBJECT

public:
    TFrmModifyRoomType(Session &s, QWidget *parent = nullptr);

private:
    void reload();

    Session &m_s;
    QListWidget *lstRoomType;
    QLineEdit *edtRoomType;
    QPushButton *btnAdd, *btnEdit, *btnDelete, *BitBtn1;
    QString m_selected;
};
