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

}  // namespace ui
