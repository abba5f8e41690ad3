#pragma once

#include <QDialog>

class QCheckBox;
class Session;

// Up to eight floors a guest card may call the elevator to. The guest's own floor is not offered.
// OK leaves the floors, in ascending order, in the session's ElevFloorList.
class TFmElev : public QDialog {
    Q_OBJECT

public:
    TFmElev(Session &s, const QString &ElevFloorHint, QWidget *parent = nullptr);

private:
    void BitBtnOkClick();
    void BitBtnCancelClick();

    Session &m_s;
    QList<QCheckBox *> m_boxes;
};
