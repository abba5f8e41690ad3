#pragma once

#include <QString>
#include <QWidget>

namespace ui {

// A new child widget carrying the name tests and captions find it by.
template <typename T>
T *named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Names a widget made elsewhere and hands it back.
template <typename W>
W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

}  // namespace ui
