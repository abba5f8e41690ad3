/*
 * Tests the hint service that shows message boxes. ScriptedHint stands in for the real service
 * while it lives and records every box and file request, answering from queues the test fills.
 * Scripted hints nest and restore the previous one. `guarded` is tested to turn database, command
 * and standard exceptions into one error box. A final test drives real QMessageBox windows through
 * wt::whenModal.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "support/temp_home.h"
#include "support/window_helpers.h"
#include "ui/hint.h"

class TestHint : public QObject {
    Q_OBJECT

private slots:
    void scriptedRecordsBoxesAndAnswersQuestions()
    {
        TempHome home;
        auto s = home.startSession();
        ui::ScriptedHint hint;
        // One queued answer; the first question consumes it.
        hint.answers << ui::Answer::Yes;

        ui::Hint::show(*s, Outcome::success());  // no message: no box
        // The box shows the catalogue text for the key, while the record also keeps the key
        // itself.
        ui::Hint::show(*s, Outcome::error(QStringLiteral("Msg33")));
        QVERIFY(ui::Hint::ask(*s, QStringLiteral("Msg34"), nullptr, ui::Buttons::YesNo));
        QVERIFY(!ui::Hint::ask(*s, QStringLiteral("Msg34")));  // nothing queued: Cancel
        ui::Hint::text(QStringLiteral("不需要"), HintIcon::Information, nullptr, QStringLiteral("提示"));

        // Four boxes: the error, the answered question, the unanswered question and the plain
        // text. The success outcome added none.
        QCOMPARE(hint.boxes.size(), 4);
        QCOMPARE(hint.boxes[0].text, s->msg(QStringLiteral("Msg33")));
        QCOMPARE(hint.boxes[0].caption, QStringLiteral("Hint"));
        QCOMPARE(hint.boxes[0].icon, HintIcon::Error);
        QCOMPARE(hint.boxes[0].key, QStringLiteral("Msg33"));
        QCOMPARE(hint.boxes[1].answer, ui::Answer::Yes);
        QCOMPARE(hint.boxes[2].answer, ui::Answer::Cancel);
        // The second ask found the queue empty, so it counts as unanswered and returns Cancel.
        QCOMPARE(hint.unanswered, 1);
        QCOMPARE(hint.boxes[3].caption, QStringLiteral("提示"));

        // File dialogs take paths from their own queue; the save request below finds it empty and
        // gets an empty string. Both requests are logged in order.
        hint.files << QStringLiteral("/tmp/a.mfd");
        QCOMPARE(ui::Hint::openFile(nullptr, QStringLiteral("c"), {}, QStringLiteral("*.mfd")), QStringLiteral("/tmp/a.mfd"));
        QCOMPARE(ui::Hint::saveFile(nullptr, QStringLiteral("c"), {}, {}), QString());
        QCOMPARE(hint.fileRequests.size(), 2);
        QCOMPARE(hint.fileRequests[1].kind, ui::Hint::FileKind::Save);
    }

    void scriptedHintsNestAndRestore()
    {
        // Captures the service active before any scripted hint, to check that it is fully
        // restored.
        ui::Hint *before = &ui::Hint::current();
        {
            ui::ScriptedHint outer;
            {
                ui::ScriptedHint inner;
                ui::Hint::text(QStringLiteral("x"), HintIcon::Warning);
                // While inner lives it receives the box and outer gets nothing.
                QCOMPARE(inner.boxes.size(), 1);
            }
            ui::Hint::text(QStringLiteral("y"), HintIcon::Warning);
            // Destroying inner made outer current again.
            QCOMPARE(outer.boxes.size(), 1);
        }
        QCOMPARE(&ui::Hint::current(), before);
    }

    void guardTurnsErrorsIntoTheGeneralBox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // The kind column picks the exception thrown in the test body: 0 DbError, 1 CommandError,
        // 2 std::runtime_error.
        QTest::newRow("database") << 0 << QStringLiteral("no such table: x");
        QTest::newRow("command") << 1 << QStringLiteral("'a' is not a valid integer value");
        QTest::newRow("std") << 2 << QStringLiteral("bad things");
    }
    void guardTurnsErrorsIntoTheGeneralBox()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        ui::ScriptedHint hint;
        bool after = false;
        const bool ok = ui::guarded(nullptr, [&] {
            if (kind == 0)
                throw DbError(text);
            if (kind == 1)
                throw CommandError(text);
            throw std::runtime_error(text.toStdString());
            // Unreachable; checks that guarded does not resume the body after the throw.
            after = true;
        });
        QVERIFY(!ok);
        QVERIFY(!after);
        QCOMPARE(hint.boxes.size(), 1);
        QCOMPARE(hint.boxes[0].text, text);
        QCOMPARE(hint.boxes[0].icon, HintIcon::Error);
        // Guarded errors carry the application title as caption, unlike Hint::show, which uses
        // "Hint".
        QCOMPARE(hint.boxes[0].caption, ui::kAppTitle);

        // A body that does not throw returns true and shows no box, so the count stays 1.
        QVERIFY(ui::guarded(nullptr, [] {}));
        QCOMPARE(hint.boxes.size(), 1);
    }

    // The real implementation: a QMessageBox appears, carries the caption, text and buttons, and
    // the button pressed becomes the answer.
    void realMessageBox()
    {
        // The parent is shown so the box has a visible window to be modal over.
        QWidget parent;
        parent.show();
        QString seenCaption, seenText;
        int seenButtons = 0;
        // Must be armed before askText, which blocks in the box's own event loop; the polling
        // timer fires inside that loop.
        wt::whenModal([&](QWidget *w) {
            auto *mb = qobject_cast<QMessageBox *>(w);
            QVERIFY(mb);
            seenCaption = mb->windowTitle();
            seenText = mb->text();
            seenButtons = mb->buttons().size();
            QCOMPARE(mb->icon(), QMessageBox::Question);
            mb->button(QMessageBox::Cancel)->click();
        });
        QVERIFY(!ui::Hint::askText(QStringLiteral("Close?"), &parent));
        QCOMPARE(seenCaption, QStringLiteral("Hint"));
        QCOMPARE(seenText, QStringLiteral("Close?"));
        // Called without a buttons argument, the question box shows two buttons, and Cancel
        // answers false.
        QCOMPARE(seenButtons, 2);

        wt::whenModal([](QWidget *w) { qobject_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click(); });
        // With YesNo buttons, clicking Yes makes askText return true.
        QVERIFY(ui::Hint::askText(QStringLiteral("Delete?"), &parent, ui::Buttons::YesNo));
    }
};

// Creates the application object that the widget tests need and runs every private slot as a test.
QTEST_MAIN(TestHint)
#include "test_hint.moc"
