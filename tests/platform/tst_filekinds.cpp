/*
 * Builds one entry per row of kinds_data in a fresh temporary folder and runs the same table
 * against three parts of the file layer: reading (Files::read, kindOf, list and PartReader),
 * exporting (Files::writeOutput) and FileSettingsStore. Each test snapshots the folder tree before
 * acting and compares it afterwards. A refusal or an ignored entry must therefore leave every file
 * and its kind unchanged. outputNames runs writeOutput against names that reach into the program's
 * own files, and controlsEscaped checks escapedControls alone.
 */
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "support/ByteFixture.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

// One table of what may stand at a path, run against the three ways the program meets a
// file: reading one (user files, old files, the template, help), writing an export over one,
// and the settings file. Only a regular file is read; an export replaces only a regular,
// writable file outside the program's own; the settings are read through a link but never
// written through one. Whatever happens, every file outside stays as it was, of the same
// kind, and nothing waits for ever on a pipe or a device.
class TestFileKinds : public QObject {
    Q_OBJECT
private slots:
    // All three data functions share one table through kinds_data, so a kind added there is run by
    // readers, outputs and settings alike.
    void readers_data() { kinds_data(); }
    void readers();
    void outputs_data() { kinds_data(); }
    void outputs();
    void settings_data() { kinds_data(); }
    void settings();
    void outputNames_data();
    void outputNames();
    void controlsEscaped_data();
    void controlsEscaped();

private:
    void kinds_data();
};

namespace {
// The two contents differ in Start and in Oblibeny, so a test can tell whether it read the entry
// itself or the outside target through a link.
const QByteArray entryBytes = "[Nastav]\nStart=True\n";
const QByteArray outsideBytes = "[Nastav]\nStart=False\nOblibeny=outside\n";
// The start of the message expected for every kind that is no regular file; settings also looks
// for it in store.problem().
const QString nonRegular = QString::fromUtf8("není obyčejný soubor");

// The scene of one row: `outside` holds what links lead to, `place` the entry (and the data
// folder `place/Data`).
struct Scene {
    // The temporary folder is removed with the whole tree when the scene goes out of scope at the
    // end of each row.
    QTemporaryDir root;
    QString outside() const { return root.path() + "/outside"; }
    QString place() const { return root.path() + "/place"; }
    QString data() const { return place() + "/Data"; }
    QString entry;
    // Only the data folder is the program's own here, with no single files, so among the kinds
    // only the "file in the data folder" row is refused for ownership.
    Files::OwnFiles own() const { return { { data() }, {} }; }
};

// Builds the row's entry; false with a reason to skip (no device may be made here).
bool build(Scene& scene, const QString& kind, QString* skip)
{
    // The outside folder, target.conf and the fifo are made in every row, so links have targets
    // and the outside snapshot has content to compare.
    QDir().mkpath(scene.outside());
    QDir().mkpath(scene.data());
    Fixture::writeFile(scene.outside() + "/target.conf", outsideBytes);
    SpecialFiles::makeFifo(scene.outside() + "/fifo");
    scene.entry = scene.place() + "/entry.da3";
    // e is a reference to scene.entry; the data-folder case below assigns scene.entry itself
    // because the entry moves there.
    const QString& e = scene.entry;
    if (kind == "regular file")
        return Fixture::writeFile(e, entryBytes);
    if (kind == "link to a regular file outside")
        return SpecialFiles::makeLink(scene.outside() + "/target.conf", e);
    if (kind == "dangling link")
        return SpecialFiles::makeLink(scene.outside() + "/missing", e);
    // A link to itself: resolving it ends in a loop rather than at a missing file.
    if (kind == "link loop")
        return SpecialFiles::makeLink(e, e);
    if (kind == "fifo")
        return SpecialFiles::makeFifo(e);
    if (kind == "link to a fifo")
        return SpecialFiles::makeLink(scene.outside() + "/fifo", e);
    if (kind == "socket")
        return SpecialFiles::makeSocket(e);
    if (kind == "character device") {
        // makeCharDevice returns an errno value, 0 on success; making a device usually needs
        // privileges, so the row is skipped rather than failed.
        const int error = SpecialFiles::makeCharDevice(e);
        if (error != 0)
            *skip = QString("mknod may not make a device here (%1): row skipped")
                        .arg(QString::fromLocal8Bit(std::strerror(error)));
        return error == 0;
    }
    if (kind == "folder")
        return QDir().mkpath(e);
    if (kind == "read-only file")
        return Fixture::writeFile(e, entryBytes)
            && QFile::setPermissions(e, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    if (kind == "file in the data folder") {
        scene.entry = scene.data() + "/entry.da3";
        return Fixture::writeFile(scene.entry, entryBytes);
    }
    // An unknown kind gives false with no skip reason, so BUILD_SCENE fails the row and names the
    // kind.
    return false;
}
}

void TestFileKinds::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readable"); // read, listed, and a settings file whose values count
    QTest::addColumn<QString>("outputRefusal"); // start of the message; empty: written
    QTest::addColumn<bool>("settingsWritten"); // false for a readable file: kept as it is
    const QString readOnly = QString::fromUtf8("je jen pro čtení.");
    const QString ownFolder = QString::fromUtf8("Do složky s daty programu se export neukládá.");
    const auto row = [](const char* kind, bool readable, const QString& refusal, bool written) {
        QTest::newRow(kind) << QString(kind) << readable << refusal << written;
    };
    // Each row is: whether the entry is read, the start of the export refusal (empty when
    // written), and whether settings reach the disk.
    row("regular file", true, "", true);
    row("link to a regular file outside", true, "", true);
    row("dangling link", false, nonRegular, false);
    row("link loop", false, nonRegular, false);
    row("fifo", false, nonRegular, false);
    row("link to a fifo", false, nonRegular, false);
    row("socket", false, nonRegular, false);
    row("character device", false, nonRegular, false);
    row("folder", false, nonRegular, false);
    // A read-only file is read, but both the export and the settings write leave it untouched.
    row("read-only file", true, readOnly, false);
    // Read and settings written, yet the export is refused, because own() covers the data folder.
    row("file in the data folder", true, ownFolder, true);
}

// A macro, not a function, because QSKIP and QVERIFY2 must return from the calling test; the skip
// is tested first so a device that cannot be made skips the row instead of failing it.
#define BUILD_SCENE(scene, kind)                                                                   \
    do {                                                                                           \
        QString skip;                                                                              \
        const bool built = build(scene, kind, &skip);                                              \
        if (!skip.isEmpty())                                                                       \
            QSKIP(qPrintable(skip));                                                               \
        QVERIFY2(built, qPrintable(kind));                                                         \
    } while (false)

void TestFileKinds::readers()
{
    QFETCH(QString, kind);
    QFETCH(bool, readable);
    Scene scene;
    BUILD_SCENE(scene, kind);
    const QMap<QString, QString> before = SpecialFiles::snapshot(scene.root.path());

    // ok starts opposite to the expected result, so the comparison proves read set it in either
    // case.
    bool ok = !readable;
    const QByteArray bytes = Files::read(scene.entry, &ok, 1900);
    QCOMPARE(ok, readable);
    if (readable)
        QCOMPARE(bytes, kind.startsWith("link") ? outsideBytes : entryBytes);
    else
        QCOMPARE(bytes, QByteArray());
    QCOMPARE(Files::kindOf(scene.entry) == Files::Kind::Regular, readable);
    // A listing of the folder names only what can be read, and says nothing of the rest.
    const QString folder = QFileInfo(scene.entry).path();
    QCOMPARE(Files::list(folder, ".da3").contains("entry.da3"), readable);
    // Read a part at a time (a kept picture), past a pipe without waiting for a writer.
    const Files::PartReader parts(scene.entry);
    const QByteArray expected = kind.startsWith("link") ? outsideBytes : entryBytes;
    // size() is -1 for anything not readable, otherwise the byte count of what the path leads to.
    QCOMPARE(parts.size(), readable ? qint64(expected.size()) : -1);
    QByteArray part(3, '?');
    // Reads 3 bytes from offset 1: for entryBytes that is "Nas".
    QCOMPARE(parts.read(1, part.data(), 3), readable);
    if (readable) {
        QCOMPARE(part, expected.mid(1, 3));
        // entryBytes has 20 bytes, so a read at 18 asks for 3 where only 2 remain and must fail
        // rather than return a short part.
        QVERIFY(!parts.read(expected.size() - 2, part.data(), 3));
    }

    // Reading must not create, remove or change anything, a fifo or device included.
    QCOMPARE(SpecialFiles::snapshot(scene.root.path()), before);
}

void TestFileKinds::outputs()
{
    QFETCH(QString, kind);
    QFETCH(QString, outputRefusal);
    Scene scene;
    BUILD_SCENE(scene, kind);
    const QMap<QString, QString> before = SpecialFiles::snapshot(scene.root.path());
    // A separate outside snapshot is kept because in the written case the entry itself changes, so
    // only the outside part can still be compared.
    const QMap<QString, QString> outsideBefore = SpecialFiles::snapshot(scene.outside());

    const QByteArray exported = "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n";
    const QString message = Files::writeOutput(scene.entry, exported, scene.own());
    if (!outputRefusal.isEmpty()) {
        QVERIFY2(message.contains(outputRefusal), qPrintable(message));
        // A refusal is one line of text and the tree stays exactly as it was.
        QVERIFY2(!message.contains('\n'), qPrintable(message));
        QCOMPARE(SpecialFiles::snapshot(scene.root.path()), before);
        return;
    }
    QCOMPARE(message, QString());
    // The entry is now a regular file with the export; a link was replaced, never followed.
    QVERIFY(SpecialFiles::kindOf(scene.entry).startsWith("file:"));
    QCOMPARE(Fixture::readFile(scene.entry), exported);
    // The outside target still holds its bytes, so a link was replaced, not written through.
    QCOMPARE(SpecialFiles::snapshot(scene.outside()), outsideBefore);
}

void TestFileKinds::settings()
{
    QFETCH(QString, kind);
    QFETCH(bool, readable);
    QFETCH(bool, settingsWritten);
    Scene scene;
    BUILD_SCENE(scene, kind);
    const QMap<QString, QString> before = SpecialFiles::snapshot(scene.root.path());
    const QMap<QString, QString> outsideBefore = SpecialFiles::snapshot(scene.outside());

    FileSettingsStore store(scene.entry);
    // The store reports a problem exactly for rows that are not readable, and that problem names
    // the non-regular message.
    QCOMPARE(store.problem().isEmpty(), readable);
    QVERIFY2(store.problem().isEmpty() || store.problem().contains(nonRegular),
        qPrintable(store.problem()));
    const std::optional<QString> start = store.read("Start");
    if (readable)
        QCOMPARE(start, std::optional<QString>(kind.startsWith("link") ? "False" : "True"));
    else
        QCOMPARE(start, std::nullopt);
    // Written for every row; whether it reaches the disk is checked below.
    store.write("Poradi", "2");
    // In memory the value holds for the rest of the run, written or not.
    QCOMPARE(store.read("Poradi"), std::optional<QString>("2"));

    // Rows not written (read-only file and every non-regular kind) must leave the tree as it was,
    // so no regular file takes the place of a fifo or a link.
    if (!settingsWritten) {
        QCOMPARE(SpecialFiles::snapshot(scene.root.path()), before);
        return;
    }
    QVERIFY(SpecialFiles::kindOf(scene.entry).startsWith("file:"));
    const QString written = QString::fromUtf8(Fixture::readFile(scene.entry));
    QVERIFY2(written.contains("Poradi=2\n"), qPrintable(written));
    // What was read through the link is kept in the regular file that replaced it.
    QVERIFY2(written.contains(kind.startsWith("link") ? "Oblibeny=outside\n" : "Start=True\n"),
        qPrintable(written));
    // The outside target keeps its own bytes even though its values were read and rewritten into
    // the entry.
    QCOMPARE(SpecialFiles::snapshot(scene.outside()), outsideBefore);
}

void TestFileKinds::outputNames_data()
{
    QTest::addColumn<QString>("name"); // below the scene's place; "DATA", "PLACE" stand for them
    QTest::addColumn<QString>("refusal");
    QTest::newRow("no name") << "PLACE/" << QString::fromUtf8("Chybí název souboru.");
    QTest::newRow("only blanks") << "PLACE/   "
                                 << QString::fromUtf8("Název souboru „   “ tvoří jen mezery.");
    // A name holding U+FFFD is refused with the UTF-8 message.
    QTest::newRow("not UTF-8") << QString("PLACE/a") + QChar(QChar::ReplacementCharacter) + ".ics"
                               << QString::fromUtf8("není platný text v kódování UTF-8.");
    QTest::newRow("the data folder itself")
        << "DATA" << QString::fromUtf8("Do složky s daty programu");
    QTest::newRow("below the data folder")
        << "DATA/sub/x.ics" << QString::fromUtf8("Do složky s daty programu");
    // data-link resolves into the data folder, so it is refused like a path under DATA: the
    // ownership check follows folder links.
    QTest::newRow("through a folder link into the data folder")
        << "PLACE/data-link/x.ics" << QString::fromUtf8("Do složky s daty programu");
    QTest::newRow("the template") << "PLACE/mustr.dtt"
                                  << QString::fromUtf8(
                                         "patří programu, export se do něj neukládá.");
    QTest::newRow("the program") << "PLACE/lomvida"
                                 << QString::fromUtf8("patří programu, export se do něj neukládá.");
    // The link leads to settings.conf, which own lists as a single file of the program.
    QTest::newRow("a link onto the settings file")
        << "PLACE/settings-link.ics" << QString::fromUtf8("patří programu");
    // The folder "a\nb" does not exist, so the write fails; the message shows the line feed as \n
    // and keeps to one line.
    QTest::newRow("a control character is shown escaped")
        << "PLACE/a\nb/x.ics" << QString::fromUtf8("a\\nb/x.ics se nepodařilo zapsat.");
    QTest::newRow("an ordinary new file") << "PLACE/rok.ics"
                                          << "";
}

void TestFileKinds::outputNames()
{
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    Scene scene;
    QDir().mkpath(scene.data() + "/sub");
    // The template, the program and the settings file exist before each row, so a refused write
    // would show as a changed snapshot.
    QVERIFY(Fixture::writeFile(scene.place() + "/mustr.dtt", QByteArray(142, '\0')));
    QVERIFY(Fixture::writeFile(scene.place() + "/lomvida", "program"));
    QVERIFY(Fixture::writeFile(scene.place() + "/settings.conf", entryBytes));
    QVERIFY(SpecialFiles::makeLink(scene.data(), scene.place() + "/data-link"));
    QVERIFY(SpecialFiles::makeLink(
        scene.place() + "/settings.conf", scene.place() + "/settings-link.ics"));
    // The first list holds folders of the program, the second single files, as in Scene::own().
    const Files::OwnFiles own { { scene.data() },
        { scene.place() + "/mustr.dtt", scene.place() + "/lomvida",
            scene.place() + "/settings.conf" } };
    // The placeholders are upper case and QString::replace matches case by default, so the
    // inserted "place" and "Data" are not replaced again.
    name.replace("DATA", scene.data()).replace("PLACE", scene.place());
    const QMap<QString, QString> before = SpecialFiles::snapshot(scene.root.path());

    // Unlike the kinds table, the name may not exist yet; an ordinary new name is created.
    const QString message = Files::writeOutput(name, "exported", own);
    if (refusal.isEmpty()) {
        QCOMPARE(message, QString());
        QCOMPARE(Fixture::readFile(name), QByteArray("exported"));
        return;
    }
    QVERIFY2(message.contains(refusal), qPrintable(message));
    QVERIFY2(!message.contains('\n'), qPrintable(message));
    QCOMPARE(SpecialFiles::snapshot(scene.root.path()), before);
}

void TestFileKinds::controlsEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain Czech") << QString::fromUtf8("Čeněk") << QString::fromUtf8("Čeněk");
    QTest::newRow("line feed") << "Jan\n"
                               << "Jan\\n";
    QTest::newRow("tab and return") << "a\tb\r"
                                    << "a\\tb\\r";
    // ESC and DEL are shown as two-digit hex escapes.
    QTest::newRow("other control") << QString("a") + QChar(0x1b) + QChar(0x7f) << "a\\x1b\\x7f";
    QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b"
                                    << "a\\u2028b";
    // A backslash itself is left as it stands.
    QTest::newRow("a backslash stays") << "C:\\x"
                                       << "C:\\x";
}

void TestFileKinds::controlsEscaped()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(escapedControls(text), shown);
}

QTEST_GUILESS_MAIN(TestFileKinds)
#include "tst_filekinds.moc"
