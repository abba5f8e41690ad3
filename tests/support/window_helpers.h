#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Helpers for window tests.
namespace wt {

// Finds a named child or fails with a readable message instead of a null dereference.
template <typename T>
T *child(QObject *root, const QString &name)
{
    T *c = root->findChild<T *>(name);
    if (!c)
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return c;
}

// Runs `action` on the next modal window that appears (polling, up to `timeoutMs`), for windows a
// command opens with exec(). Returns at once; the action runs inside the modal's event loop.
inline void whenModal(std::function<void(QWidget *)> action, int timeoutMs = 5000)
{
    auto *timer = new QTimer;
    auto *elapsed = new int(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, action, timeoutMs] {
        *elapsed += 10;
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            action(w);
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            qWarning("whenModal: no modal window appeared");
        }
    });
    timer->start();
}

}  // namespace wt
