/*
 * Tests the platform layer: the code page and Czech name order, the file helpers around
 * writeReplacing, the settings store, XDG autostart entries, installation detection, the
 * date-change refusal texts and the Qt dialogs. Dialog tests depend on whenModalOpens: it queues a
 * check on the event loop that waits until the blocking call has opened its modal dialog, inspects
 * it and answers it so the call can return. initTestCase turns on standard-paths test mode before
 * any test, so autostart and settings use test folders only.
 */
#include "platform/AutoStart.h"
#include "platform/DateSetter.h"
#include "platform/Files.h"
#include "platform/Installation.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/gui/Dialogs.h"
#include "support/ByteFixture.h"
#include "support/FileSizeLimit.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

// Lets the enums serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(MessageIcon)
Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageResult)

namespace {
// Runs `look` on the next modal dialog once it is open.
void whenModalOpens(std::function<void(QWidget*)> look)
{
    // A zero-delay timer runs once the dialog's own event loop is running; until a modal widget is
    // active it queues itself again, so it polls until one appears.
    QTimer::singleShot(0, [look] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            whenModalOpens(look);
            return;
        }
        look(modal);
        // A failed check above returns early: never leave the dialog waiting.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
}
}

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test, so every standard location below points into the test folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void codePage_data();
    void codePage();
    void codePageIsTheConvertersCodePage();
    void regionalLocaleIsCzechWithoutSystemLocale();
    void namesCompareByCzechCollation_data();
    void namesCompareByCzechCollation();

    void writeReplacingReplacesAndLeavesNoTemp();
    void writeReplacingKeepsOldFileOnFailure();
    void writeReplacingNeverWritesThroughALink();
    void strayTemporariesAreRemovedOnlyOurs();
    void ensureExistsKeepsContent();
    void listMatchesSuffixOnly();
    void renameFailsWhenTargetExists();
    void writableFolder();

    void settingsStoreUsesIniFileSection();

    void autoStartEntry_data();
    void autoStartEntry();
    void autoStartLeavesForeignEntries();
    void autoStartDefaultFolder();
    void installedProgramIsRecognised();

    void dateRefusalReasons_data();
    void dateRefusalReasons();

    void messageBox_data();
    void messageBox();
    void messageTextIsShownAsTyped();
    void inputBox();
    void colourDialogUsesRedInLowByte();
};

void TestPlatform::codePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("back");
    QTest::newRow("ASCII") << "Jan 7.5" << QByteArray("Jan 7.5") << "Jan 7.5";
    QTest::newRow("Czech") << QString::fromUtf8("ěščřžýáíéůúťďň ĚŠČŘŽÝÁÍÉŮÚŤĎŇ")
                           << QByteArray("\xec\x9a\xe8\xf8\x9e\xfd\xe1\xed\xe9\xf9\xfa\x9d\xef\xf2 "
                                         "\xcc\x8a\xc8\xd8\x8e\xdd\xc1\xcd\xc9\xd9\xda\x8d\xcf\xd2")
                           << QString::fromUtf8("ěščřžýáíéůúťďň ĚŠČŘŽÝÁÍÉŮÚŤĎŇ");
    QTest::newRow("Slovak") << QString::fromUtf8("ľĺôä") << QByteArray("\xbe\xe5\xf4\xe4")
                            << QString::fromUtf8("ľĺôä");
    QTest::newRow("euro") << QString::fromUtf8("€") << QByteArray("\x80") << QString::fromUtf8("€");
    QTest::newRow("not in the code page")
        << QString::fromUtf8("aЖ😀b") << QByteArray("a??b") << "a??b";
    // Byte 0x81 is read as U+0081 and U+0081 is written back as that byte.
    QTest::newRow("unassigned byte") << QString(QChar(0x81)) << QByteArray("\x81")
                                     << QString(QChar(0x81));
    // Each lone surrogate gives its own '?'.
    QTest::newRow("lone surrogates")
        << QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00) << QByteArray("?x?")
        << "?x?";
}

// The program's own table against Qt's (ICU's) converter: every byte read, every character
// of the basic plane written, a character the code page lacks as '?'.
void TestPlatform::codePageIsTheConvertersCodePage()
{
    // Each of the 256 bytes is decoded alone with a new decoder, so no state carries from one byte
    // to the next.
    for (int b = 0; b < 0x100; ++b) {
        const char c = char(b);
        QStringDecoder decoder("windows-1250");
        QCOMPARE(fromCp1250(QByteArrayView(&c, 1)), decoder.decode(QByteArrayView(&c, 1)));
    }
    for (int u = 0; u < 0x10000; ++u) {
        // Lone surrogates are no characters the encoder can take; the lone-surrogates row covers
        // them.
        if (QChar::isSurrogate(char32_t(u)))
            continue;
        const QString text { QChar(char16_t(u)) };
        QStringEncoder encoder("windows-1250");
        const QByteArray expected = encoder.encode(text);
        const QByteArray got = toCp1250(text);
        // Where the converter reports an error or gives no bytes, the program's table must give
        // "?".
        if (got != (encoder.hasError() || expected.isEmpty() ? QByteArray("?") : expected))
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(u, 4, 16, QLatin1Char('0'))));
    }
}

void TestPlatform::codePage()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, back);
    QCOMPARE(toCp1250(text), bytes);
    QCOMPARE(fromCp1250(bytes), back);
}

void TestPlatform::regionalLocaleIsCzechWithoutSystemLocale()
{
    // Runs only under the C locale, where regionalLocale is expected to fall back to Czech.
    if (QLocale::system().language() != QLocale::C)
        QSKIP("the system has a locale of its own");
    QCOMPARE(regionalLocale().language(), QLocale::Czech);
    QCOMPARE(regionalLocale().decimalPoint(), QString(","));
    QCOMPARE(regionalLocale().standaloneMonthName(1), QString::fromUtf8("leden"));
}

void TestPlatform::namesCompareByCzechCollation_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("Čeněk after Cyril") << QString::fromUtf8("Čeněk") << "Cyril" << 1;
    // In Czech order "ch" sorts after h and before i, so chata comes after Hana but before Ivan.
    QTest::newRow("chata after Hana") << "chata"
                                      << "Hana" << 1;
    QTest::newRow("chata before Ivan") << "chata"
                                       << "Ivan" << -1;
    QTest::newRow("case-insensitive") << "jana"
                                      << "JANA" << 0;
    // With both names padded by blanks, the shorter Jan still comes first.
    QTest::newRow("padded shorter first") << "Jan                           "
                                          << "Jana                          " << -1;
    QTest::newRow("Ř after R") << QString::fromUtf8("Řehoř") << "Rudolf" << 1;
}

void TestPlatform::namesCompareByCzechCollation()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = compareNames(a, b);
    // Only the sign of the result is compared: -1, 0 or 1.
    QCOMPARE((result > 0) - (result < 0), sign);
}

void TestPlatform::writeReplacingReplacesAndLeavesNoTemp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Eva.da3");
    QVERIFY(Fixture::writeFile(path, "old"));
    // A ".bak" of an older version is no file of ours: it stays as it is.
    QVERIFY(Fixture::writeFile(dir.filePath("Eva.bak"), "left over from a crash"));
    QVERIFY(Files::writeReplacing(path, "new bytes"));
    QCOMPARE(Fixture::readFile(path), QByteArray("new bytes"));
    // The listing includes hidden files, so a leftover hidden temporary would fail here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { "Eva.bak", "Eva.da3" }));
    QCOMPARE(Fixture::readFile(dir.filePath("Eva.bak")), QByteArray("left over from a crash"));
    // Also when there was no file yet.
    QVERIFY(Files::writeReplacing(dir.filePath("Nový.da3"), "x"));
    QCOMPARE(Fixture::readFile(dir.filePath("Nový.da3")), QByteArray("x"));
    // A file the user narrowed to their own eyes stays so.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(Files::writeReplacing(path, "newer"));
    const QFile::Permissions others
        = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QCOMPARE(QFile::permissions(path) & others, QFile::Permissions());
    QVERIFY(QFile::permissions(path) & QFile::WriteOwner);
}

void TestPlatform::writeReplacingKeepsOldFileOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Eva.da3");
    QVERIFY(Fixture::writeFile(path, "old"));
    // The target cannot be replaced: a folder with files stands there.
    QVERIFY(QDir().mkpath(dir.filePath("Adam.da3/x")));
    QVERIFY(!Files::writeReplacing(dir.filePath("Adam.da3"), "new"));
    QVERIFY(QFileInfo(dir.filePath("Adam.da3/x")).isDir());
    // The folder is gone: nothing to write into.
    QVERIFY(!Files::writeReplacing(dir.filePath("missing/Eva.da3"), "new"));

    // The disk refuses the bytes part way (a file size limit, as a full disk would).
    bool written = true;
    {
        FileSizeLimit limit(4096);
        // active() is checked so the test fails instead of passing without a limit in force.
        QVERIFY(limit.active());
        written = Files::writeReplacing(path, QByteArray(64 * 1024, 'n'));
    }
    QVERIFY(!written);
    QCOMPARE(Fixture::readFile(path), QByteArray("old"));
    // After the failed write the old bytes remain and no temporary is left beside them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Eva.da3" });
}

void TestPlatform::writeReplacingNeverWritesThroughALink()
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    QVERIFY(Fixture::writeFile(outside, "precious"));
    const QString data = dir.filePath("Data");
    QVERIFY(QDir().mkpath(data));
    // Links where older versions put their temporary, and a user file that is a link.
    QVERIFY(QFile::link(outside, data + "/Eva.bak"));
    QVERIFY(Fixture::writeFile(data + "/Eva.da3", "old"));
    QVERIFY(QFile::link(outside, data + "/Adam.da3"));
    QVERIFY(QFile::link(dir.filePath("nowhere"), data + "/Bob.da3"));

    QVERIFY(Files::writeReplacing(data + "/Eva.da3", "eva"));
    QVERIFY(Files::writeReplacing(data + "/Adam.da3", "adam"));
    QVERIFY(Files::writeReplacing(data + "/Bob.da3", "bob"));

    // outside keeps its bytes, Bob's link target is never created and Eva.bak stays a link, while
    // each user file becomes a regular file with its own bytes.
    QCOMPARE(Fixture::readFile(outside), QByteArray("precious"));
    QVERIFY(!QFileInfo::exists(dir.filePath("nowhere")));
    QVERIFY(QFileInfo(data + "/Eva.bak").isSymLink());
    for (const char* name : { "Eva", "Adam", "Bob" }) {
        const QFileInfo user(data + "/" + name + ".da3");
        QVERIFY2(!user.isSymLink() && user.isFile(), name);
        QCOMPARE(Fixture::readFile(user.filePath()), QByteArray(name).toLower());
    }
}

void TestPlatform::strayTemporariesAreRemovedOnlyOurs()
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside.tmp");
    QVERIFY(Fixture::writeFile(outside, "keep"));
    const QString data = dir.filePath("Data");
    QVERIFY(QDir().mkpath(data));
    // A crash after creating the temporary leaves one of our own naming behind.
    const QString ours = ".lomvida-Ab3xY9.tmp";
    QVERIFY(Files::isOwnTemporary(ours));
    QVERIFY(Fixture::writeFile(data + "/" + ours, "half"));
    // These names are refused: five or seven characters between the dash and .tmp, where the
    // accepted name has six, no leading dot, or more after .tmp.
    const QStringList others { "Eva.bak", "Eva.da3", ".lomvida-Ab3xY.tmp", ".lomvida-Ab3xY99.tmp",
        "lomvida-Ab3xY9.tmp", ".lomvida-Ab3xY9.tmpx" };
    for (const QString& name : others) {
        QVERIFY(!Files::isOwnTemporary(name));
        QVERIFY(Fixture::writeFile(data + "/" + name, "keep"));
    }
    // Of our naming, but a link or a folder: not ours to remove.
    QVERIFY(QFile::link(outside, data + "/.lomvida-link00.tmp"));
    QVERIFY(QDir().mkpath(data + "/.lomvida-fold00.tmp"));

    // Only the regular file of our naming is removed; links, folders and every other name stay.
    Files::removeStrayTemporaries(data);
    QStringList left = others;
    left << ".lomvida-link00.tmp"
         << ".lomvida-fold00.tmp";
    left.sort();
    QCOMPARE(QDir(data).entryList(
                 QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                 QDir::Name),
        left);
    QCOMPARE(Fixture::readFile(outside), QByteArray("keep"));
    Files::removeStrayTemporaries(dir.filePath("missing")); // no folder: no harm
}

void TestPlatform::ensureExistsKeepsContent()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.da3");
    QVERIFY(Files::ensureExists(path));
    // A missing file is created empty; an existing one keeps its content.
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(Fixture::writeFile(path, "data"));
    QVERIFY(Files::ensureExists(path));
    QCOMPARE(Fixture::readFile(path), QByteArray("data"));
    QVERIFY(QDir().mkpath(dir.filePath("b.da3")));
    // A folder at the path and a missing parent folder both give false.
    QVERIFY(!Files::ensureExists(dir.filePath("b.da3")));
    QVERIFY(!Files::ensureExists(dir.filePath("missing/c.da3")));

    // ok starts true so that the false after reading a missing file shows read set it.
    bool ok = true;
    QCOMPARE(Files::read(dir.filePath("missing.da3"), &ok), QByteArray());
    QVERIFY(!ok);
    QCOMPARE(Files::read(path, &ok), QByteArray("data"));
    QVERIFY(ok);
}

void TestPlatform::listMatchesSuffixOnly()
{
    QTemporaryDir dir;
    for (const char* n : { "b.da2", "a.DA2", "c.da3", "d.da2x", ".e.da2", "xda2" })
        QVERIFY(Fixture::writeFile(dir.filePath(n), ""));
    QVERIFY(QDir().mkpath(dir.filePath("f.da2")));
    // The suffix matches without regard to case, hidden names are included, the folder f.da2 and
    // names merely ending in da2 are left out, and the names come sorted.
    QCOMPARE(Files::list(dir.path(), ".da2"), (QStringList { ".e.da2", "a.DA2", "b.da2" }));
    QCOMPARE(Files::list(dir.filePath("none"), ".da2"), QStringList());
}

void TestPlatform::renameFailsWhenTargetExists()
{
    QTemporaryDir dir;
    QVERIFY(Fixture::writeFile(dir.filePath("a"), "A"));
    QVERIFY(Fixture::writeFile(dir.filePath("b"), "B"));
    // rename never overwrites: an existing target gives false and keeps its bytes.
    QVERIFY(!Files::rename(dir.filePath("a"), dir.filePath("b")));
    QCOMPARE(Fixture::readFile(dir.filePath("b")), QByteArray("B"));
    QVERIFY(Files::rename(dir.filePath("a"), dir.filePath("c")));
    QVERIFY(!Files::exists(dir.filePath("a")));
    QCOMPARE(Fixture::readFile(dir.filePath("c")), QByteArray("A"));
    QVERIFY(!Files::rename(dir.filePath("missing"), dir.filePath("d")));
}

void TestPlatform::writableFolder()
{
    QTemporaryDir dir;
    QVERIFY(Files::isWritableFolder(dir.path()));
    QVERIFY(QDir(dir.path()).isEmpty()); // the probe is gone
    QVERIFY(Fixture::writeFile(dir.filePath("file"), ""));
    QVERIFY(!Files::isWritableFolder(dir.filePath("file")));
    QVERIFY(!Files::isWritableFolder(dir.filePath("missing")));
    // makeFolder fails over a file but succeeds again on a folder that already exists.
    QVERIFY(!Files::makeFolder(dir.filePath("file")));
    QVERIFY(Files::makeFolder(dir.filePath("x/y")));
    QVERIFY(Files::makeFolder(dir.filePath("x/y")));
}

void TestPlatform::settingsStoreUsesIniFileSection()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("s.ini");
    FileSettingsStore store(ini);
    QCOMPARE(store.read("Oblibeny"), std::optional<QString>());
    store.write("Oblibeny", "");
    // An empty value is stored and read back as empty, not as absent.
    QCOMPARE(store.read("Oblibeny"), std::optional<QString>(QString()));
    store.write("BarvaSobota", "65280");
    // Written at once, under the section "Nastav".
    QSettings raw(ini, QSettings::IniFormat);
    QCOMPARE(raw.childGroups(), QStringList { "Nastav" });
    QCOMPARE(raw.value("Nastav/BarvaSobota").toString(), QString("65280"));
}

void TestPlatform::autoStartEntry_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("execLine");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << "/opt/lomvida/lomvida"
                           << "Exec=\"/opt/lomvida/lomvida\"" << QStringList();
    QTest::newRow("blanks") << "/home/jan/Můj program/lomvida"
                            << QString::fromUtf8("Exec=\"/home/jan/Můj program/lomvida\"")
                            << QStringList();
    QTest::newRow("reserved characters")
        << "/x/a\"b`c$d\\e%f/lomvida"
        << "Exec=\"/x/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f/lomvida\"" << QStringList();
    QTest::newRow("straight into the tray")
        << "/opt/lomvida/lomvida"
        << "Exec=\"/opt/lomvida/lomvida\" \"--tray\"" << QStringList { "--tray" };
}

void TestPlatform::autoStartEntry()
{
    QFETCH(QString, program);
    QFETCH(QString, execLine);
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    XdgAutoStart autoStart(dir.filePath("autostart"));
    const QString id = Installation::applicationId;
    // The entry is named after the application id with .desktop, directly in the given folder.
    QCOMPARE(autoStart.entryPath(id), dir.filePath("autostart/cz.lomvida.Lomvida.desktop"));
    autoStart.registerRunOnce(id, program, arguments);
    const QStringList lines
        = QString::fromUtf8(Fixture::readFile(autoStart.entryPath(id))).split('\n');
    QCOMPARE(lines.first(), QString("[Desktop Entry]"));
    QVERIFY(lines.contains("Type=Application"));
    QVERIFY2(lines.contains(execLine), qPrintable(lines.join(" | ")));
    QVERIFY(lines.contains(XdgAutoStart::marker));
    QVERIFY(autoStart.isOurs(id));
    // Written again at the next end: still one entry, no temporary left.
    autoStart.registerRunOnce(id, program);
    QCOMPARE(QDir(dir.filePath("autostart")).entryList(QDir::Files | QDir::Hidden),
        QStringList { "cz.lomvida.Lomvida.desktop" });
    autoStart.removeRunOnce(id);
    QVERIFY(!QFileInfo::exists(autoStart.entryPath(id)));
    autoStart.removeRunOnce(id); // nothing there: no harm
}

void TestPlatform::autoStartLeavesForeignEntries()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("autostart");
    QVERIFY(QDir().mkpath(folder));
    const QString id = Installation::applicationId;
    // Another program's entry under the old generic name, and an entry under our name
    // without our marker (a permanent autostart the user made from the menu entry).
    const QByteArray myApp = "[Desktop Entry]\nType=Application\nName=MyApp\nExec=myapp\n";
    const QByteArray userOwn
        = "[Desktop Entry]\nType=Application\nName=Lomvida\nExec=lomvida\nX-Lomvida=1\n";
    QVERIFY(Fixture::writeFile(folder + "/MyApp.desktop", myApp));
    QVERIFY(Fixture::writeFile(folder + "/" + id + ".desktop", userOwn));

    XdgAutoStart autoStart(folder);
    // An entry under our name without the marker is not ours: it is neither removed nor replaced
    // below.
    QVERIFY(!autoStart.isOurs(id));
    autoStart.removeRunOnce(id);
    autoStart.removeRunOnce("MyApp");
    autoStart.registerRunOnce(id, "/usr/bin/lomvida"); // never replaced either
    autoStart.removeRunOnce(id);
    QCOMPARE(Fixture::readFile(folder + "/MyApp.desktop"), myApp);
    QCOMPARE(Fixture::readFile(folder + "/" + id + ".desktop"), userOwn);
    // Both foreign entries keep their bytes and no file was added.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // A link under our name (a permanent autostart may be one) is not ours, whatever it
    // points at: neither the link is replaced nor its target ever written.
    const QString target = dir.filePath("elsewhere.desktop");
    // The target even carries the marker, yet the link under our name must count as not ours.
    QVERIFY(Fixture::writeFile(target, "[Desktop Entry]\n" + XdgAutoStart::marker.toUtf8() + "\n"));
    QVERIFY(QFile::remove(folder + "/" + id + ".desktop"));
    QVERIFY(QFile::link(target, folder + "/" + id + ".desktop"));
    autoStart.removeRunOnce(id);
    autoStart.registerRunOnce(id, "/usr/bin/lomvida");
    QVERIFY(QFileInfo(folder + "/" + id + ".desktop").isSymLink());
    QCOMPARE(Fixture::readFile(target), "[Desktop Entry]\n" + XdgAutoStart::marker.toUtf8() + "\n");
}

void TestPlatform::autoStartDefaultFolder()
{
    XdgAutoStart autoStart;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
    QVERIFY(config.contains(".qttest"));
    QCOMPARE(autoStart.entryPath(Installation::applicationId),
        config + "/autostart/cz.lomvida.Lomvida.desktop");
}

void TestPlatform::installedProgramIsRecognised()
{
    // A build folder has no desktop entry beside it; a prefix has it in share/applications.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("build/bin")));
    QVERIFY(QDir().mkpath(dir.filePath("usr/bin")));
    QVERIFY(QDir().mkpath(dir.filePath("usr/share/applications")));
    QVERIFY(Fixture::writeFile(
        dir.filePath("usr/share/applications/cz.lomvida.Lomvida.desktop"), "[Desktop Entry]\n"));
    QVERIFY(!Installation::isInstalled(dir.filePath("build/bin")));
    QVERIFY(Installation::isInstalled(dir.filePath("usr/bin")));
    // An empty folder path is not taken as installed.
    QVERIFY(!Installation::isInstalled(QString()));
}

void TestPlatform::dateRefusalReasons_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("reason");
    // The refusal texts map one-to-one: time synchronisation has its own message, access denied
    // and required interactive authentication share the not-allowed message, and any other output
    // gives the general one.
    QTest::newRow("synchronisation on")
        << "Failed to set time: Automatic time synchronization is enabled"
        << QString::fromUtf8("Systémové datum nelze změnit, protože je zapnutá automatická "
                             "synchronizace času.");
    QTest::newRow("not authorised") << "Failed to set time: Access denied"
                                    << QString::fromUtf8("Změna systémového data nebyla povolena.");
    QTest::newRow("no agent") << "Failed to set time: Interactive authentication required."
                              << QString::fromUtf8("Změna systémového data nebyla povolena.");
    QTest::newRow("anything else")
        << "Failed to connect to bus" << QString::fromUtf8("Systémové datum se nepodařilo změnit.");
}

void TestPlatform::dateRefusalReasons()
{
    QFETCH(QString, output);
    QFETCH(QString, reason);
    QCOMPARE(dateChangeRefusal(output), reason);
}

void TestPlatform::messageBox_data()
{
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<MessageResult>("defaultButton");
    QTest::addColumn<QMessageBox::Icon>("qtIcon");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<MessageResult>("onEnter");
    QTest::addColumn<MessageResult>("onEscape");
    QTest::newRow("information OK")
        << MessageIcon::Information << MessageButtons::Ok << MessageResult::Ok
        << QMessageBox::Information << QStringList { "OK" } << "OK" << MessageResult::Ok
        << MessageResult::Ok;
    QTest::newRow("exclamation OK")
        << MessageIcon::Exclamation << MessageButtons::Ok << MessageResult::Ok
        << QMessageBox::Warning << QStringList { "OK" } << "OK" << MessageResult::Ok
        << MessageResult::Ok;
    QTest::newRow("critical Yes/No, No preselected")
        << MessageIcon::Critical << MessageButtons::YesNo << MessageResult::No
        << QMessageBox::Critical << QStringList { "&Ano", "&Ne" } << "&Ne" << MessageResult::No
        << MessageResult::No;
    // With Yes preselected, Enter answers Yes while Escape still answers No.
    QTest::newRow("Yes/No, Yes preselected")
        << MessageIcon::Information << MessageButtons::YesNo << MessageResult::Yes
        << QMessageBox::Information << QStringList { "&Ano", "&Ne" } << "&Ano" << MessageResult::Yes
        << MessageResult::No;
}

void TestPlatform::messageBox()
{
    QFETCH(MessageIcon, icon);
    QFETCH(MessageButtons, buttons);
    QFETCH(MessageResult, defaultButton);
    QFETCH(QMessageBox::Icon, qtIcon);
    QFETCH(QStringList, captions);
    QFETCH(QString, preselected);
    QFETCH(MessageResult, onEnter);
    QFETCH(MessageResult, onEscape);

    QtDialogs dialogs;
    const QString text = QString::fromUtf8("První řádek\nDruhý řádek ");
    // Each row runs twice, Enter then Escape, each with a new queued check.
    for (const int key : { int(Qt::Key_Return), int(Qt::Key_Escape) }) {
        bool looked = false;
        whenModalOpens([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            looked = true;
            QCOMPARE(box->windowTitle(), QString("Lomvida"));
            QCOMPARE(box->text(), text);
            QCOMPARE(box->icon(), qtIcon);
            QStringList shown;
            for (QAbstractButton* b : box->buttons())
                shown.append(b->text());
            // Captions are sorted, so the order the box lays its buttons out in does not matter.
            std::sort(shown.begin(), shown.end());
            QCOMPARE(shown, captions);
            QCOMPARE(box->defaultButton()->text(), preselected);
            // The key press closes the box from inside the queued check, so message() returns with
            // the answer.
            QTest::keyClick(box, Qt::Key(key));
        });
        const MessageResult result = dialogs.message(
            nullptr, text, icon, buttons, defaultButton, QStringLiteral("Lomvida"));
        // A failed QVERIFY or QCOMPARE returns only from the lambda, so looked proves the check
        // ran to that point.
        QVERIFY(looked);
        QCOMPARE(result, key == Qt::Key_Return ? onEnter : onEscape);
    }
}

void TestPlatform::messageTextIsShownAsTyped()
{
    // A user name comes from a file name and may look like markup; it is shown as it
    // stands, and a line feed always breaks the line.
    QtDialogs dialogs;
    const QString text
        = QString::fromUtf8("Opravdu chcete položku > <b>Jan</b><img src=x> < odstranit?\nDruhý");
    bool looked = false;
    whenModalOpens([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        looked = true;
        // Plain text format shows the markup literally instead of rendering it.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), text);
    });
    dialogs.message(nullptr, text, MessageIcon::Critical, MessageButtons::YesNo, MessageResult::No,
        QStringLiteral("Lomvida"));
    QVERIFY(looked);
}

void TestPlatform::inputBox()
{
    QtDialogs dialogs;
    whenModalOpens([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Korekce data"));
        QCOMPARE(dialog->labelText(), QString("Zadejte datum"));
        QCOMPARE(dialog->textValue(), QString("1.1.2024"));
        dialog->setTextValue("2.2.2024");
        dialog->accept();
    });
    QCOMPARE(dialogs.input(nullptr, QString::fromUtf8("Korekce data"), "Zadejte datum", "1.1.2024"),
        QString("2.2.2024"));
    // Cancelling the input dialog gives an empty string.
    whenModalOpens([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    QCOMPARE(dialogs.input(nullptr, "T", "P", "preset"), QString());
}

void TestPlatform::colourDialogUsesRedInLowByte()
{
    QtDialogs dialogs;
    whenModalOpens([](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        QVERIFY(dialog);
        // 0xFFC080 keeps red in the low byte, green in the next and blue in the high byte: 0x80,
        // 0xC0 and 0xFF.
        QCOMPARE(dialog->currentColor(), QColor(0x80, 0xC0, 0xFF)); // from 0xFFC080
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    // The chosen colour (0x12, 0x34, 0x56) goes back into the same layout as 0x563412.
    QCOMPARE(dialogs.chooseColor(nullptr, 0xFFC080), 0x563412u);
    whenModalOpens([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // Cancelling the colour dialog gives 0.
    QCOMPARE(dialogs.chooseColor(nullptr, 0x00FF00), 0u);
}

// The dialog tests need a full QApplication, so this test uses QTEST_MAIN rather than the GUI-less
// main.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
