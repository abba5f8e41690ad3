#pragma once

// Captions come from the catalogue of the current language and are set again when it changes.
//
//     static const ui::Caption kCaptions[] = {
//         {"", "Menu", "m12"},                 // empty name: the window's own title
//         {"lblUserName", "label", "lb20"},
//         {"btnOK", "bitbtn", "OK"},
//     };
//     ui::applyCaptions(this, session, kCaptions);
//
// A named object that is missing is skipped, so one table may serve a window whose parts vary.

#include <QString>
#include <span>

class QObject;
class Session;

namespace ui {

struct Caption {
    const char *objectName;
    const char *section;
    const char *key;
};

// Sets the visible text of a widget, action, menu or group box (a top-level widget: its title).
void setCaption(QObject *o, const QString &text);
void applyCaptions(QObject *root, const Session &s, std::span<const Caption> table);

}  // namespace ui
