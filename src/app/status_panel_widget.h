#pragma once

#include <QWidget>

// One panel of the main window's status bar: a picture from the status-bar set (or none) and a
// text beside it.
class StatusPanel : public QWidget {
    Q_OBJECT

public:
    enum class Style { Encoder, Write };
    StatusPanel(Style style, int width, QWidget *parent = nullptr);

    void set(int picture, const QString &text);
    int picture() const { return m_picture; }
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Style m_style;
    int m_width;
    int m_picture = -1;
    QString m_text;
};
