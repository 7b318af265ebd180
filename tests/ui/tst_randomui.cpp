/*
 * Randomised stress test with a single test function. It seeds a QRandomGenerator, starts the
 * program on 15.5.2024 with three differently set up users, and repeats random rounds until the
 * action count or the time limit is reached. Each round first queues random answers for the
 * harness's platform dialogs and schedules answerModals, whose zero-delay timer fires once event
 * processing runs, often inside whatever modal QDialog the round's action opened. After each
 * round, pending events are processed, and the test fails if any change of the system date was
 * requested.
 */
#include "core/Session.h"
#include "support/RunningProgram.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/MainWindow.h"
#include "ui/main/YearGridWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

// Random actions on the real main window: menus, toolbar, clicks into the year grid, the
// user list, typing into the day panel, and every dialog answered at random. Never the
// system date correction. LOMVIDA_RANDOM_UI_ACTIONS and LOMVIDA_RANDOM_UI_SECONDS bound the
// run (the sanitizer pass runs thousands); LOMVIDA_RANDOM_UI_SEED replays a run.
class TestRandomUi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void randomActions();
};

namespace {
// Unset, non-numeric, zero or negative values fall back; for example "0" gives the fallback.
int fromEnvironment(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

QString randomText(QRandomGenerator& random)
{
    static const QString pieces[] = { "Jan", "Čeněk", " ", "7.5", "0", "999", ".", "../x", "CON",
        QString(QChar(0x200B)), "a/b", "Žofie Nováková Dlouhé Jméno Jméno", "12", "@Variant(" };
    QString text;
    // bounded(0, 4) gives 0 to 3 pieces, so the text is empty about a quarter of the time.
    const int count = random.bounded(0, 4);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(int(std::size(pieces)))];
    return text;
}

// Plays with whatever modal window is open, then closes it unless a click closed it.
void answerModals(QRandomGenerator& random, int& actions, int& steps)
{
    // The lambda runs the next time events are processed, for example inside a modal dialog's
    // event loop. If no modal QDialog is active by then, it does nothing.
    QTimer::singleShot(0, [&random, &actions, &steps] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        // At most four steps, stopping early once a click has closed the dialog. Each step counts
        // both toward the round total and toward the modal steps, so modal steps also use up the
        // wanted action count.
        for (int step = 0; step < 4 && modal->isVisible(); ++step) {
            ++actions;
            ++steps;
            const auto edits = modal->findChildren<QLineEdit*>();
            const auto buttons = modal->findChildren<QAbstractButton*>();
            // When line edits exist, half the steps type random text and the rest click a random
            // button. Picking a hidden or disabled widget wastes the step.
            if (!edits.isEmpty() && random.bounded(2) == 0) {
                QLineEdit* edit = edits.at(random.bounded(int(edits.size())));
                if (edit->isEnabled() && edit->isVisible())
                    edit->setText(randomText(random));
            } else if (!buttons.isEmpty()) {
                QAbstractButton* button = buttons.at(random.bounded(int(buttons.size())));
                if (button->isEnabled() && button->isVisible())
                    button->click();
            }
        }
        // Rejecting whatever is still open makes the dialog return, so the main loop can go on.
        if (modal->isVisible())
            modal->reject();
    });
}
}

void TestRandomUi::randomActions()
{
    // By default, 1000 actions or 60 seconds, whichever ends first.
    const int wanted = fromEnvironment("LOMVIDA_RANDOM_UI_ACTIONS", 1000);
    const int seconds = fromEnvironment("LOMVIDA_RANDOM_UI_SECONDS", 60);
    // Without a seed from the environment, one is drawn from 1 to 2^30 − 1. It is logged so that a
    // failing run can be repeated.
    const quint32 seed = quint32(fromEnvironment(
        "LOMVIDA_RANDOM_UI_SEED", int(QRandomGenerator::global()->bounded(1, 1 << 30))));
    qInfo("seed %u (replay with LOMVIDA_RANDOM_UI_SEED=%u)", seed, seed);
    QRandomGenerator random(seed);

    RunningProgram program(QDate(2024, 5, 15));
    program.writeUser("Adam");
    program.writeUser(QString::fromUtf8("Čeněk"), [](UserRecord& r) {
        for (int d = 1; d <= 8; ++d)
            r.ShiftCycle[std::size_t(d)] = qint16((d - 1) / 2 + 1 == 4 ? 5 : (d - 1) / 2 + 1);
        r.CycleStartIndex = 3;
        r.CycleYear.set("2024");
        r.LastViewMode = 1;
        r.ShowRegularDate[0] = -1;
        r.RegularDates[5 * 2].set("15.5.2024");
        r.VacationDates[2].set("1.7.");
        r.VacationDates[4].set("14.7.");
    });
    program.writeUser("Eva", [](UserRecord& r) { r.CzechHolidays = 0; });
    program.start();
    MainWindow& window = program.window();
    window.show();

    QList<QAction*> actions;
    // Every action with an object name takes part, except the date correction and the exit.
    for (QAction* action : window.findChildren<QAction*>()) {
        const QString name = action->objectName();
        // Never the real system date, and the program stays open.
        if (name.isEmpty() || name == "me_KorekceData" || name == "me_Konec")
            continue;
        actions.append(action);
    }
    QVERIFY(!actions.isEmpty());
    auto* grid = window.findChild<YearGridWidget*>();
    QVERIFY(grid);
    QComboBox* users = window.userList();

    QElapsedTimer clock;
    clock.start();
    int done = 0;
    int triggered = 0, clicks = 0, switches = 0, panelInputs = 0, modals = 0;
    while (done < wanted && clock.elapsed() < seconds * 1000) {
        ++done;
        // Whatever a dialog of the platform asks comes back at random.
        auto& dialogs = program.test.dialogs;
        // Each round starts from a cleared dialog record and gets freshly drawn answers.
        dialogs.clear();
        const MessageResult answers[]
            = { MessageResult::Ok, MessageResult::Yes, MessageResult::No };
        dialogs.answerMessage(answers[random.bounded(3)]);
        dialogs.answerInput(randomText(random));
        // Half the time a random 24-bit colour, otherwise 0.
        dialogs.answerColor(random.bounded(2) ? quint32(random.bounded(0x1000000)) : 0u);
        dialogs.answerPrinter(false);
        answerModals(random, done, modals);

        // Six outcomes: 0–1 trigger an action and 2–3 click the grid, each a third of the rounds;
        // 4 switches user and 5 works the day panel, each a sixth.
        switch (random.bounded(6)) {
        case 0:
        case 1: {
            QAction* action = actions.at(random.bounded(int(actions.size())));
            if (action->isEnabled()) {
                ++triggered;
                action->trigger();
            }
            break;
        }
        case 2:
        case 3: {
            // The cell is drawn even when the grid is hidden; the upper bound 716 is exclusive.
            const int cell = random.bounded(0, 716);
            if (grid->isVisible()) {
                ++clicks;
                QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellCenter(cell));
            }
            break;
        }
        case 4:
            if (users->count() > 0 && users->isEnabled()) {
                ++switches;
                users->setCurrentIndex(random.bounded(users->count()));
            }
            break;
        default: {
            // The day panel, when it is open: a count, or its close button.
            auto* close = window.calendarArea()->findChild<QAbstractButton*>("ComZavriInfo");
            const auto edits = window.calendarArea()->findChildren<QLineEdit*>();
            // Only the first visible line edit is used, and then the loop stops.
            for (QLineEdit* edit : edits) {
                if (!edit->isVisible())
                    continue;
                ++panelInputs;
                if (close && close->isVisible() && random.bounded(2) == 0)
                    close->click();
                else
                    edit->setText(QString::number(random.bounded(0, 1000)));
                break;
            }
            break;
        }
        }
        // Runs the queued work of this round, including the answerModals timer if no modal loop
        // has already run it.
        QCoreApplication::processEvents();
        // Checked after every round, so a request coming from any other path is caught in the
        // round that made it.
        QVERIFY2(program.test.dateSetter.requested.isEmpty(), "the system date was asked for");
    }
    qInfo("%d random actions in %lld ms: %d commands, %d clicks into the grid, %d user "
          "switches, %d inputs into the day panel, %d steps in modal windows",
        done, qint64(clock.elapsed()), triggered, clicks, switches, panelInputs, modals);
    QVERIFY(done > 0);
    window.close();
}

QTEST_MAIN(TestRandomUi)
#include "tst_randomui.moc"
