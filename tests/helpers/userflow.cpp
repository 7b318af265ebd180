// Runs one user flow of the program on a program folder and kills itself with SIGKILL at the
// named step of it, as a crash there would end the program.
// Usage: lomvida_userflow PROGRAM_FOLDER rename|copy|delete STEP
// Eva is selected and renamed to Jana, copied as Jana or deleted. STEP is one of the steps
// Session::crashPoint names, or "none" to run the flow to its end; "locked" first has another
// connection hold the database's write lock through the flow ("locked,refused": and is killed
// where the flow is refused).
#include "core/Session.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QFile>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER rename|copy|delete STEP\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    FixedClock clock(QDate(2026, 5, 15));
    MemorySettingsStore settings;
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    RecordingAutoStart autoStart;
    FakeDateSetter dateSetter;
    ImagePrinting printing;
    Platform platform { clock, settings, dialogs, desktop, autoStart, dateSetter, printing,
        QString::fromLocal8Bit(argv[1]) };
    Session session(platform);
    session.startUp();
    const int position = session.store.positionOf(QStringLiteral("Eva"));
    if (position < 0) {
        std::fprintf(stderr, "no user Eva\n");
        return 2;
    }
    session.switchUser(session.store.UserNames.at(position), true, position);

    const char* step = argv[3];
    // Another program holding the write lock past the busy timeout.
    sqlite3* other = nullptr;
    if (std::strncmp(step, "locked", 6) == 0) {
        step = step[6] == ',' ? step + 7 : "none";
        const QByteArray path = QFile::encodeName(session.database.path());
        if (sqlite3_open_v2(path.constData(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "no lock\n");
            return 2;
        }
    }
    session.crashPoint = [step](const char* reached) {
        if (std::strcmp(step, reached) == 0)
            std::raise(SIGKILL);
    };
    const char* const flow = argv[2];
    bool ok = false;
    if (std::strcmp(flow, "rename") == 0)
        ok = session.renameUser(QStringLiteral("Eva"), QStringLiteral("Jana"));
    else if (std::strcmp(flow, "copy") == 0)
        ok = session.createUser(QStringLiteral("Jana"), true);
    else if (std::strcmp(flow, "delete") == 0)
        ok = session.deleteCurrentUser();
    std::puts(ok ? "done" : "failed");
    if (!session.userFlowRefusal().isEmpty())
        std::puts(session.userFlowRefusal().toUtf8().constData());
    sqlite3_close(other);
    return ok ? 0 : 1;
}
