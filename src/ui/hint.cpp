/*
 * Routes every message box and file dialog through one replaceable Hint. The static calls go to
 * current(): the installed Hint if there is one, otherwise a function-local QtHint that opens real
 * QMessageBox and QFileDialog windows. ScriptedHint installs itself on construction and restores
 * its predecessor on destruction. It answers boxes and file requests from queues and records each
 * one, so texts and keys can be checked afterwards. Nested ScriptedHints must be destroyed in
 * reverse order of creation, or a finished one is left installed.
 */
#include "ui/hint.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "app/session.h"

namespace ui {

namespace {

// Null means the built-in QtHint is used.
Hint *g_current = nullptr;

QMessageBox::Icon toQt(HintIcon icon)
{
    switch (icon) {
    case HintIcon::Information:
        return QMessageBox::Information;
    case HintIcon::Warning:
        return QMessageBox::Warning;
    case HintIcon::Error:
        return QMessageBox::Critical;
    case HintIcon::Question:
        return QMessageBox::Question;
    case HintIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Cancel and No both count as a refusal.
bool positive(Answer a) { return a == Answer::Ok || a == Answer::Yes; }

}  // namespace

Hint &Hint::current()
{
    static QtHint qtHint;
    return g_current ? *g_current : qtHint;
}

Hint *Hint::install(Hint *h)
{
    Hint *previous = g_current;
    g_current = h;
    return previous;
}

void Hint::show(const Session &s, const Outcome &o, QWidget *parent)
{
    // An outcome without a message shows nothing.
    if (!o.hasMessage())
        return;
    // Example: a failed outcome with no icon shows a warning, a successful one shows information.
    // An icon set on the outcome always wins.
    const HintIcon icon = o.icon == HintIcon::None ? (o.ok ? HintIcon::Information : HintIcon::Warning) : o.icon;
    // The key is passed only when the outcome has no literal text, so boxes with literal messages
    // record an empty key.
    current().box(parent, s.outcomeText(o), o.caption, icon, Buttons::Ok, o.literal.isEmpty() ? o.key : QString());
}

void Hint::message(const Session &s, const QString &key, HintIcon icon, QWidget *parent, const QString &section)
{
    // Keyed messages always use the caption "Hint" and record their key.
    current().box(parent, s.text(section, key), QStringLiteral("Hint"), icon, Buttons::Ok, key);
}

void Hint::text(const QString &text, HintIcon icon, QWidget *parent, const QString &caption)
{
    current().box(parent, text, caption, icon, Buttons::Ok, {});
}

bool Hint::ask(const Session &s, const QString &key, QWidget *parent, Buttons buttons, const QString &section)
{
    // Only an Ok or Yes answer returns true; a closed or cancelled box returns false.
    return positive(current().box(parent, s.text(section, key), QStringLiteral("Hint"), HintIcon::Question, buttons, key));
}

bool Hint::askText(const QString &text, QWidget *parent, Buttons buttons, const QString &caption)
{
    return positive(current().box(parent, text, caption, HintIcon::Question, buttons, {}));
}

QString Hint::openFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    return current().file(parent, FileKind::Open, caption, start, filter);
}

QString Hint::saveFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    return current().file(parent, FileKind::Save, caption, start, filter);
}

QString Hint::chooseFolder(QWidget *parent, const QString &caption, const QString &start)
{
    return current().file(parent, FileKind::Folder, caption, start, {});
}

void Hint::unexpected(const QString &message, QWidget *parent)
{
    current().box(parent, message, kAppTitle, HintIcon::Error, Buttons::Ok, {});
}

// --- Qt ------------------------------------------------------------------------------------------

Answer QtHint::box(QWidget *parent, const QString &text, const QString &caption, HintIcon icon, Buttons buttons,
                   const QString &)
{
    // Buttons::Ok, or any unmatched value, shows a lone Ok button.
    QMessageBox::StandardButtons std = QMessageBox::Ok;
    if (buttons == Buttons::OkCancel)
        std = QMessageBox::Ok | QMessageBox::Cancel;
    else if (buttons == Buttons::YesNo)
        std = QMessageBox::Yes | QMessageBox::No;
    QMessageBox mb(toQt(icon), caption, text, std, parent);
    mb.setObjectName(QStringLiteral("HintBox"));
    const int r = mb.exec();
    // A box with just Ok reports Ok however it was closed. For the two-button kinds, anything but
    // the positive button, closing the window included, counts as Cancel or No.
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return r == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
    case Buttons::YesNo:
        return r == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    return Answer::Cancel;
}

QString QtHint::file(QWidget *parent, FileKind kind, const QString &caption, const QString &start,
                     const QString &filter)
{
    switch (kind) {
    case FileKind::Open:
        return QFileDialog::getOpenFileName(parent, caption, start, filter);
    case FileKind::Save:
        return QFileDialog::getSaveFileName(parent, caption, start, filter);
    case FileKind::Folder:
        return QFileDialog::getExistingDirectory(parent, caption, start);
    }
    return {};
}

// --- scripted ------------------------------------------------------------------------------------

ScriptedHint::ScriptedHint() { m_previous = Hint::install(this); }

ScriptedHint::~ScriptedHint() { Hint::install(m_previous); }

Answer ScriptedHint::box(QWidget *, const QString &text, const QString &caption, HintIcon icon, Buttons buttons,
                         const QString &key)
{
    Box b{text, caption, icon, buttons, key, Answer::Ok};
    // Boxes with only Ok consume no queued answer.
    if (buttons != Buttons::Ok) {
        if (!answers.isEmpty()) {
            b.answer = answers.dequeue();
        } else {
            // A question with no queued answer is counted and declined, No for Yes/No and Cancel
            // for Ok/Cancel.
            ++unanswered;
            b.answer = buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
        }
    }
    boxes.append(b);
    return b.answer;
}

QString ScriptedHint::file(QWidget *, FileKind kind, const QString &caption, const QString &start,
                           const QString &filter)
{
    // An empty queue answers with an empty path, the same as a cancelled dialog.
    const QString answer = files.isEmpty() ? QString() : files.dequeue();
    fileRequests.append({kind, caption, start, filter, answer});
    return answer;
}

QStringList ScriptedHint::texts() const
{
    QStringList out;
    for (const Box &b : boxes)
        out.append(b.text);
    return out;
}

QStringList ScriptedHint::keys() const
{
    QStringList out;
    for (const Box &b : boxes)
        out.append(b.key);
    return out;
}

// The answer queues are emptied too, so scripted answers left over from one check cannot leak into
// the next.
void ScriptedHint::clear()
{
    boxes.clear();
    answers.clear();
    fileRequests.clear();
    files.clear();
    unanswered = 0;
}

}  // namespace ui
