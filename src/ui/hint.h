#pragma once

// ui/hint: the only way the program shows a message box, asks a question or picks a file.
//
// Showing things (caption "Hint" unless another is given; nothing is shown for an outcome without
// a message, so `Hint::show(s, service(...))` is always safe):
//     ui::Hint::show(session, outcome, this);                      // a service's Outcome
//     ui::Hint::message(session, "Msg21", HintIcon::Information, this);   // Message/<key>
//     ui::Hint::text(QStringLiteral("不需要"), HintIcon::Information, this, QStringLiteral("提示"));
// Questions, true for OK or Yes:
//     if (!ui::Hint::ask(session, "Msg41", this)) return;                        // OK / Cancel
//     if (!ui::Hint::ask(session, "Msg15", this, ui::Buttons::YesNo)) return;    // Yes / No
//     ui::Hint::askText(composedText, this, ui::Buttons::YesNo);                 // a composed text
// Files, the empty text when cancelled:
//     QString f = ui::Hint::openFile(this, caption, startFolder, QStringLiteral("Card dumps (*.mfd)"));
//     QString f = ui::Hint::saveFile(this, caption, suggestedPath, filter);
//     QString d = ui::Hint::chooseFolder(this, caption, startFolder);
// Guarding a window command (an escaped CommandError, DbError or std::exception becomes the
// general error box and the window stays open; returns false when it caught one):
//     connect(btn, &QPushButton::clicked, this, [this] { ui::guarded(this, [&] { onSave(); }); });
//
// In tests:
//     ui::ScriptedHint hint;                 // installed until it goes out of scope
//     hint.answers << ui::Answer::Ok;        // answers the next question (unanswered ones get Cancel/No)
//     hint.files << QStringLiteral("/tmp/card.mfd");   // answers the next file dialog
//     ... drive the window ...
//     QCOMPARE(hint.boxes.size(), 1); QCOMPARE(hint.boxes.last().key, QStringLiteral("Msg34"));
//
// Captions from the catalogue: see ui/captions.h.

#include <QList>
#include <QQueue>
#include <QString>
#include <exception>

#include "core/errors.h"
#include "core/outcome.h"

class QWidget;
class Session;

namespace ui {

// Caption of the general error box and of the few boxes shown before a catalogue exists.
inline const QString kAppTitle = QStringLiteral("TESSAVANE");

enum class Buttons { Ok, OkCancel, YesNo };
enum class Answer { Ok, Cancel, Yes, No };

class Hint {
public:
    virtual ~Hint() = default;

    // --- what an implementation provides ------------------------------------------------------
    virtual Answer box(QWidget *parent, const QString &text, const QString &caption, HintIcon icon,
                       Buttons buttons, const QString &key) = 0;
    enum class FileKind { Open, Save, Folder };
    virtual QString file(QWidget *parent, FileKind kind, const QString &caption, const QString &start,
                         const QString &filter) = 0;

    // --- the calls windows make ---------------------------------------------------------------
    static Hint &current();
    // Makes `h` the current implementation (nullptr: back to the Qt one); returns the previous.
    static Hint *install(Hint *h);

    static void show(const Session &s, const Outcome &o, QWidget *parent = nullptr);
    static void message(const Session &s, const QString &key, HintIcon icon, QWidget *parent = nullptr,
                        const QString &section = QStringLiteral("Message"));
    static void text(const QString &text, HintIcon icon, QWidget *parent = nullptr,
                     const QString &caption = QStringLiteral("Hint"));
    static bool ask(const Session &s, const QString &key, QWidget *parent = nullptr, Buttons buttons = Buttons::OkCancel,
                    const QString &section = QStringLiteral("Message"));
    static bool askText(const QString &text, QWidget *parent = nullptr, Buttons buttons = Buttons::OkCancel,
                        const QString &caption = QStringLiteral("Hint"));
    static QString openFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter);
    static QString saveFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter);
    static QString chooseFolder(QWidget *parent, const QString &caption, const QString &start);

    // The general error box for an error no command handled.
    static void unexpected(const QString &message, QWidget *parent = nullptr);
};

// Real message boxes and file dialogs.
class QtHint final : public Hint {
public:
    Answer box(QWidget *parent, const QString &text, const QString &caption, HintIcon icon, Buttons buttons,
               const QString &key) override;
    QString file(QWidget *parent, FileKind kind, const QString &caption, const QString &start,
                 const QString &filter) override;
};

// Records every box and answers from queues; installs itself for its lifetime.
class ScriptedHint final : public Hint {
public:
    struct Box {
        QString text;
        QString caption;
        HintIcon icon = HintIcon::None;
        Buttons buttons = Buttons::Ok;
        QString key;  // catalogue key when the box came from one, else empty
        Answer answer = Answer::Ok;
    };
    struct FileRequest {
        FileKind kind = FileKind::Open;
        QString caption;
        QString start;
        QString filter;
        QString answer;
    };

    ScriptedHint();
    ~ScriptedHint() override;
    ScriptedHint(const ScriptedHint &) = delete;
    ScriptedHint &operator=(const ScriptedHint &) = delete;

    Answer box(QWidget *parent, const QString &text, const QString &caption, HintIcon icon, Buttons buttons,
               const QString &key) override;
    QString file(QWidget *parent, FileKind kind, const QString &caption, const QString &start,
                 const QString &filter) override;

    QList<Box> boxes;
    QQueue<Answer> answers;
    QList<FileRequest> fileRequests;
    QQueue<QString> files;
    int unanswered = 0;  // questions asked with no answer queued (they got Cancel / No)

    // Texts of all boxes shown so far; the keys likewise.
    QStringList texts() const;
    QStringList keys() const;
    void clear();

private:
    Hint *m_previous = nullptr;
};

// Runs one window command; see the top of this file.
template <typename F>
bool guarded(QWidget *parent, F &&command) noexcept
{
    try {
        command();
        return true;
    } catch (const CommandError &e) {
        Hint::unexpected(e.message(), parent);
    } catch (const std::exception &e) {
        Hint::unexpected(QString::fromLocal8Bit(e.what()), parent);
    } catch (...) {
        Hint::unexpected(QStringLiteral("Unknown error."), parent);
    }
    return false;
}

}  // namespace ui
