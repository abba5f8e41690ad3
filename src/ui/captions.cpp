/*
 * Sets visible texts from the language catalogue. applyCaptions walks a caption table and finds
 * each object by name under a root. It hands the catalogue text to setCaption, which picks the
 * text setter matching the object's type.
 */
#include "ui/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include "app/session.h"

namespace ui {

void setCaption(QObject *o, const QString &text)
{
    if (!o)
        return;
    // The checks run in this order so a menu gets its menu title rather than a window title.
    // Objects that match none of these and are not windows are left unchanged.
    if (auto *m = qobject_cast<QMenu *>(o))
        m->setTitle(text);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(o))
        b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(o))
        l->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(o))
        g->setTitle(text);
    else if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow())
        w->setWindowTitle(text);
}

void applyCaptions(QObject *root, const Session &s, std::span<const Caption> table)
{
    for (const Caption &c : table) {
        const QString name = QString::fromLatin1(c.objectName);
        // A missing named child comes back null, which setCaption ignores.
        QObject *target = name.isEmpty() ? root : root->findChild<QObject *>(name);
        if (target == root && name.isEmpty()) {
            // An empty name on a widget root sets its window title even when it is not top-level.
            // A non-widget root falls through to setCaption.
            if (auto *w = qobject_cast<QWidget *>(root)) {
                w->setWindowTitle(s.text(QString::fromLatin1(c.section), QString::fromLatin1(c.key)));
                continue;
            }
        }
        setCaption(target, s.text(QString::fromLatin1(c.section), QString::fromLatin1(c.key)));
    }
}

}  // namespace ui
