#include "core/Session.h"
#include "core/ShiftChangeBook.h"
#include "exchange/KeptCalendarFile.h"
#include "store/Database.h"
#include "support/Modal.h"
#include "support/RunningProgram.h"
#include "ui/main/MainWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The calendar file kept current: chosen in "Časy směn...", written again after each change the
// CalendarWatch announces, at start in a new year, refused inside the data folder, and a file
// that cannot be written reported once.
class TestKeptCalendarFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void chosenInTheWindowAndKeptCurrent();
    void refusedPaths_data();
    void refusedPaths();
    void unwritableFileIsReportedOnceAndOwed();
    void newYearRewritesEveryUsersFile();
    void watchAnnouncesEveryChange();
};

namespace {

void writeShiftUser(RunningProgram& p, const QString& name)
{
    p.writeUser(name, [](UserRecord& r) {
        setShiftCycle(r, { 1, 1, 2, 2, 5, 5 });
        r.CycleStartIndex = 4; // 1.1.2024
        r.CycleYear.set(QStringLiteral("2024"));
        r.LastViewMode = 1;
        r.ShiftNames[1].set(QStringLiteral("Ranní"));
    });
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t inodeOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The window filled with the option on and `path`; OK pressed. False when it stayed open.
bool choose(RunningProgram& p, const QString& path, bool* stayedOpen = nullptr)
{
    return inModal([&] { p.action("me_CasySmen")->trigger(); },
        [&](QWidget& window) {
            typeText(window.findChild<QLineEdit*>("TextCas_1"), "06:00");
            window.findChild<QCheckBox*>("CheckSouborKalendare")->setChecked(true);
            typeText(window.findChild<QLineEdit*>("TextSouborKalendare"), path);
            window.findChild<QAbstractButton*>("ComOK")->click();
            if (stayedOpen)
                *stayedOpen = window.isVisible();
            if (window.isVisible())
                window.findChild<QAbstractButton*>("ComZrusit")->click();
        });
}

void storeFileSettings(RunningProgram& p, const QString& user, const QString& path, int year)
{
    Database db;
    QCOMPARE(db.open(p.test.dataFolder()), QString());
    KeptFileSettings file;
    file.on = true;
    file.path = path;
    QHash<QString, QString> values = file.values();
    values.insert("file.year", QString::number(year));
    values.insert("times.1", "06:00");
    QVERIFY(db.setUserSettings(user, values));
}

} // namespace

void TestKeptCalendarFile::chosenInTheWindowAndKeptCurrent()
{
    QTemporaryDir sync; // a folder a sync client watches
    const QString path = sync.path() + "/smeny.ics";
    RunningProgram p;
    writeShiftUser(p, "Eva");
    p.setting("Novinky", "False");
    p.start();
    QVERIFY(choose(p, path));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 20000);
    const QByteArray first = contents(path);
    QVERIFY(first.contains("DTSTART;TZID=Europe/Prague:20240515T060000"));
    QVERIFY(first.contains("CATEGORIES:Státní svátek"));
    QVERIFY(first.contains("20250101-holiday")); // this and the next year by default
    QVERIFY(!first.contains("20260101-holiday"));
    KeptFileSettings stored = KeptFileSettings::read(p.session().database, "Eva.da3");
    QVERIFY(stored.on);
    QCOMPARE(stored.path, path);
    QCOMPARE(stored.writtenYear, 2024);

    // A day change: written again with it.
    QCOMPARE(enterShiftChange(p.session(), QDate(2024, 5, 19), 1, "za Petra"), QString());
    QTRY_VERIFY_WITH_TIMEOUT(contents(path).contains("DESCRIPTION:za Petra"), 20000);

    // A save that changes nothing in the file leaves the file as it was.
    const ino_t before = inodeOf(path);
    QVERIFY(p.session().saveUser());
    QTRY_VERIFY_WITH_TIMEOUT(!p.window().keptCalendarFile()->hasPending(), 20000);
    QCOMPARE(inodeOf(path), before);

    // The holiday set: another zone and other holidays.
    p.action("meSlovenstina")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(contents(path).contains("Europe/Bratislava"), 20000);
    QVERIFY(p.test.dialogs.messages().isEmpty());
}

void TestKeptCalendarFile::refusedPaths_data()
{
    QTest::addColumn<QString>("where"); // "data", "missing", "relative"
    QTest::addColumn<QString>("message");
    QTest::newRow("in the data folder")
        << "data" << QString::fromUtf8("Do složky s daty programu se export neukládá.");
    QTest::newRow("folder missing") << "missing" << QString::fromUtf8("Složka %1 neexistuje.");
    QTest::newRow("no folder") << "relative"
                               << QString::fromUtf8("Zadejte soubor kalendáře i se složkou, "
                                                    "například ~/Nextcloud/smeny.ics.");
}

void TestKeptCalendarFile::refusedPaths()
{
    QFETCH(QString, where);
    QFETCH(QString, message);
    RunningProgram p;
    writeShiftUser(p, "Eva");
    p.setting("Novinky", "False");
    p.start();
    QString path = "smeny.ics";
    if (where == "data")
        path = p.test.dataFolder() + "/smeny.ics";
    if (where == "missing") {
        path = p.test.programFolder() + "/nikde/smeny.ics";
        message = message.arg(p.test.programFolder() + "/nikde");
    }
    bool stayedOpen = false;
    QVERIFY(choose(p, path, &stayedOpen));
    QVERIFY(stayedOpen);
    QCOMPARE(p.test.dialogs.messageTexts(), QStringList { message });
    QVERIFY(!KeptFileSettings::read(p.session().database, "Eva.da3").on);
    QVERIFY(!QFile::exists(path));
}

void TestKeptCalendarFile::unwritableFileIsReportedOnceAndOwed()
{
    QTemporaryDir sync;
    const QString path = sync.path() + "/smeny.ics";
    RunningProgram p;
    writeShiftUser(p, "Eva");
    p.setting("Novinky", "False");
    p.start();
    QVERIFY(choose(p, path));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 20000);
    // The file becomes a folder (a sync client gone wrong): every change fails, one message.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    for (const QDate day : { QDate(2024, 5, 19), QDate(2024, 5, 20), QDate(2024, 5, 21) }) {
        QCOMPARE(enterShiftChange(p.session(), day, 2, {}), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!p.window().keptCalendarFile()->hasPending(), 20000);
    }
    QCOMPARE(p.test.dialogs.messageTexts(),
        QStringList { QString::fromUtf8("Soubor kalendáře se nepodařilo aktualizovat: %1 není "
                                        "obyčejný soubor, export se do něj neukládá.")
                          .arg(path) });

    // What failed is owed: the next start writes the file once it can be written again.
    QCOMPARE(KeptFileSettings::read(p.session().database, "Eva.da3").writtenYear, 0);
    QVERIFY(QDir(path).removeRecursively());
    KeptCalendarFile nextStart(p.session());
    nextStart.refreshStale();
    QVERIFY(contents(path).contains("DTSTART;TZID=Europe/Prague:20240515T060000"));
    QCOMPARE(KeptFileSettings::read(p.session().database, "Eva.da3").writtenYear, 2024);
}

void TestKeptCalendarFile::newYearRewritesEveryUsersFile()
{
    QTemporaryDir sync;
    RunningProgram p; // 15.5.2024
    writeShiftUser(p, "Adam");
    writeShiftUser(p, "Eva");
    storeFileSettings(p, "Adam.da3", sync.path() + "/adam.ics", 2023);
    storeFileSettings(p, "Eva.da3", sync.path() + "/eva.ics", 2024);
    p.setting("Novinky", "False");
    p.start();
    // Adam's file held 2023 and 2024: written at start, though Eva may be the one shown.
    QVERIFY(contents(sync.path() + "/adam.ics").contains("20250101-holiday"));
    QCOMPARE(KeptFileSettings::read(p.session().database, "Adam.da3").writtenYear, 2024);
    // Eva's file was written this year: not touched at start.
    QVERIFY(!QFile::exists(sync.path() + "/eva.ics"));
}

// The hook itself: one calendarChanged per change of what a calendar holds, for that user.
void TestKeptCalendarFile::watchAnnouncesEveryChange()
{
    RunningProgram p;
    writeShiftUser(p, "Adam");
    writeShiftUser(p, "Eva");
    p.setting("Novinky", "False");
    p.start();
    Session& session = p.session();
    const QString shown = session.userKey();
    QSignalSpy spy(&session.calendarWatch, &CalendarWatch::calendarChanged);
    const auto announced = [&] {
        QStringList users;
        for (const QList<QVariant>& call : std::as_const(spy))
            users.append(call.at(0).toString());
        spy.clear();
        return users;
    };

    QVERIFY(session.saveUser());
    QCOMPARE(announced(), QStringList { shown });
    QCOMPARE(enterShiftChange(session, QDate(2024, 5, 19), 1, {}), QString());
    QCOMPARE(clearShiftChanges(session, { QDate(2024, 5, 19) }), QString());
    QCOMPARE(announced(), QStringList({ shown, shown }));
    QVERIFY(inModal([&] { p.action("me_CasySmen")->trigger(); },
        [](QWidget& window) {
            typeText(window.findChild<QLineEdit*>("TextCas_2"), "14:00");
            window.findChild<QAbstractButton*>("ComOK")->click();
        }));
    QCOMPARE(announced(), QStringList { shown });
    p.action("meSlovenstina")->trigger();
    QCOMPARE(announced(), QStringList { shown });
    ProgramSettings settings = session.settings;
    settings.display.SvatkyPodleZakona = !settings.display.SvatkyPodleZakona;
    session.applySettings(settings);
    QCOMPARE(announced(), QStringList { shown });

    // A new year since the last run: every user; the same year again: nobody.
    QCOMPARE(p.stored("Lomvida/RokSpusteni"), QString("2024"));
    session.announceYearTurn();
    QCOMPARE(announced(), QStringList());
    p.test.settings.write("Lomvida/RokSpusteni", "2023");
    session.announceYearTurn();
    QCOMPARE(announced(), QStringList({ "Adam.da3", "Eva.da3" }));
}

QTEST_MAIN(TestKeptCalendarFile)
#include "tst_keptcalendarfile.moc"
