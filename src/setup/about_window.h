#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class Session;

// The About window: program headline, company, web site (opened with the desktop's default
// handler), version and contacts; login.jpg replaces the drawn picture when present.
class TFmAbout : public QDialog {
    Q_OBJECT

public:
    TFmAbout(const Session &s, QWidget *parent = nullptr);

    // How the web site is opened; tests replace it.
    static std::function<void(const QString &)> &linkOpener();

private:
    QLabel *lb30;
};
