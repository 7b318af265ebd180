/*
 * Exercises UserStore against a fresh Data folder that init creates inside a temporary directory
 * for every test. The tests cover several areas: listing files with the da3 extension into padded,
 * Czech-collated names; loading and saving the fixed-size binary user record; creating, copying,
 * renaming and deleting user files; and refusing names that cannot be file names or would leave
 * the folder. Most tests build a store on data_ and call ListUsers first, which sets UserNames,
 * UserCount and UserFilePath. Others set UserFilePath directly through pathFor or filePathAt and
 * work on that one file. Results are checked both in the store's members and on disk through the
 * ByteFixture helpers.
 */
#include "core/UserStore.h"
#include "platform/Text.h"
#include "support/ByteFixture.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace Fixture;

namespace {
// Removes the blanks that padName adds, so listed entries can be compared with plain names in the
// expectations.
QStringList trimmed(const QStringList& names)
{
    QStringList result;
    for (const QString& n : names)
        result.append(n.trimmed());
    return result;
}

// Creates or overwrites a file with the given bytes, empty by default. A failing QVERIFY here
// returns only from this helper: the test is marked failed but keeps running.
void touch(const QString& path, const QByteArray& bytes = {})
{
    QVERIFY(writeFile(path, bytes));
}
}

class TestUserStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void emptyFolderListsFirstUser();
    void listsOnlyUserFiles();
    void czechOrder_data();
    void czechOrder();
    void sortsPaddedEntriesInPlace();
    void longFileNameIsCutTo30();
    void everyEntryOpensItsOwnFile();
    void loadCreatesMissingFileEmpty();
    void loadReadsShortFileAsFarAsItGoes();
    void loadReadsOnlyTheRecordOfAHugeFile();
    void saveTwiceLeavesOneFileAndNoTemp();
    void saveKeepsOldFileWhenWriteFails();
    void saveNeverWritesThroughALink();
    void createPlainAndCopy();
    void copyOfNeverSavedUserStaysNeverSaved();
    void renameMovesFileAndEntry();
    void renameRefusesExistingTarget();
    void deleteOneOfSeveral();
    void deleteOnlyUser();
    void positionOfIsExactOnTrimmedNames();
    void nameProblems_data();
    void nameProblems();
    void namesThatCannotTravelAreExplained();
    void noNameReachesOutsideTheFolder();

private:
    // Replaced in every init, so each test starts from an empty directory; the unique_ptr destroys
    // the previous QTemporaryDir, which removes its tree.
    std::unique_ptr<QTemporaryDir> dir_;
    // Data lies one level below dir_, so tests can also check that nothing is written next to
    // Data.
    QString data_;
};

// QtTest calls init before every test function and before every data row.
void TestUserStore::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    data_ = dir_->filePath("Data");
    QVERIFY(QDir().mkpath(data_));
}

// With no user files, listing still yields one default entry padded to 30 characters, and a path
// to a file that does not exist yet. The final check shows that listing writes nothing.
void TestUserStore::emptyFolderListsFirstUser()
{
    UserStore store(data_);
    store.ListUsers();
    QCOMPARE(store.UserCount, 1);
    QCOMPARE(
        store.UserNames, QStringList { UserStore::padName(QString::fromUtf8("První uživatel")) });
    QCOMPARE(store.UserNames.first().size(), 30);
    QCOMPARE(store.UserFilePath, data_ + QString::fromUtf8("/První uživatel.da3"));
    QVERIFY(QDir(data_).isEmpty()); // listing creates nothing
}

void TestUserStore::listsOnlyUserFiles()
{
    touch(data_ + "/Jana.da3");
    touch(data_ + "/Karel.DA3");
    touch(data_ + "/Stary.da2");
    touch(data_ + "/Jana.bak");
    touch(data_ + "/poznamka.txt");
    QVERIFY(QDir().mkpath(data_ + "/Slozka.da3"));
    UserStore store(data_);
    store.ListUsers();
    QCOMPARE(trimmed(store.UserNames), (QStringList { "Jana", "Karel" }));
    QCOMPARE(store.UserCount, 2);
    QCOMPARE(store.UserFilePath, data_ + "/Jana.da3");
}

// Each row pairs the files created with the order expected after listing. Letters with a háček
// follow their base letter, "ch" sorts as one letter after "h" (chata lands between Hana and
// Ivan), case is ignored, and a name that is a prefix of another comes first.
void TestUserStore::czechOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("Č after C") << QStringList { "Čeněk", "Cyril", "Adam" }
                               << QStringList { "Adam", "Cyril", "Čeněk" };
    QTest::newRow("ch after h") << QStringList { "chata", "Hana", "Ivan", "Cecílie" }
                                << QStringList { "Cecílie", "Hana", "chata", "Ivan" };
    QTest::newRow("case does not matter") << QStringList { "bob", "Alena", "Bára", "adéla" }
                                          << QStringList { "adéla", "Alena", "Bára", "bob" };
    QTest::newRow("shorter name first")
        << QStringList { "Jana", "Jan", "Jan Novák" } << QStringList { "Jan", "Jan Novák", "Jana" };
    QTest::newRow("Ř and Š and Ž") << QStringList { "Žofie", "Šárka", "Řehoř", "Radek", "Zdeněk" }
                                   << QStringList { "Radek", "Řehoř", "Šárka", "Zdeněk", "Žofie" };
}

void TestUserStore::czechOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, order);
    for (const QString& f : files)
        touch(data_ + "/" + f + ".da3");
    UserStore store(data_);
    store.ListUsers();
    QCOMPARE(trimmed(store.UserNames), order);
    // The selected file follows whichever name sorts first, not the order of creation.
    QCOMPARE(store.UserFilePath, data_ + "/" + order.first() + ".da3");
}

// SortUserNames takes 1-based, inclusive bounds. The second part sorts positions 2 to 3 of Zora,
// Dan, Cyril, Adam, so only Dan and Cyril swap places.
void TestUserStore::sortsPaddedEntriesInPlace()
{
    // Many entries, already sorted, reversed and with duplicates: the result is
    // ordered by the collation and keeps every entry.
    UserStore store;
    QStringList names;
    // Forty names numbered 40 down to 01, zero-padded so the digits compare in order, give a
    // reversed run. Adam and adam add entries that are equal when case is ignored.
    for (int i = 0; i < 40; ++i)
        names.append(
            UserStore::padName(QString::fromUtf8("Uživatel %1").arg(40 - i, 2, 10, QChar('0'))));
    names.append(UserStore::padName("Adam"));
    names.append(UserStore::padName("adam"));
    store.UserNames = names;
    store.UserCount = int(names.size());
    store.SortUserNames(1, store.UserCount);
    QCOMPARE(store.UserNames.size(), names.size());
    // Every adjacent pair must be non-decreasing under compareNames, the same collation the
    // listing uses.
    for (int i = 1; i < store.UserNames.size(); ++i)
        QVERIFY2(compareNames(store.UserNames[i - 1], store.UserNames[i]) <= 0,
            qPrintable(store.UserNames[i]));
    // Sorting both lists by plain QString order and comparing them proves the sort only reorders:
    // no entry is lost or doubled.
    QStringList sortedIn = store.UserNames;
    std::sort(sortedIn.begin(), sortedIn.end());
    std::sort(names.begin(), names.end());
    QCOMPARE(sortedIn, names);

    // A part of the list only.
    store.UserNames = { UserStore::padName("Zora"), UserStore::padName("Dan"),
        UserStore::padName("Cyril"), UserStore::padName("Adam") };
    store.UserCount = 4;
    store.SortUserNames(2, 3);
    QCOMPARE(trimmed(store.UserNames), (QStringList { "Zora", "Cyril", "Dan", "Adam" }));
}

void TestUserStore::longFileNameIsCutTo30()
{
    // The name has 39 characters, so the entry and the path keep only the first 30 characters. The
    // path therefore names a file other than the one on disk, and LoadUser creates that truncated
    // file.
    const QString longName = "Aleksandra Konstantinovna Vysoká-Dlouhá";
    touch(data_ + "/" + longName + ".da3");
    UserStore store(data_);
    store.ListUsers();
    QCOMPARE(store.UserNames.first(), longName.left(30));
    QCOMPARE(store.UserFilePath, data_ + "/" + longName.left(30) + ".da3");
    QVERIFY(store.LoadUser());
    QVERIFY(QFileInfo::exists(data_ + "/" + longName.left(30) + ".da3"));
}

// The four files differ only in letter case or a leading blank, so they trim to two pairs of
// identical names. Each entry must still reach its own file.
void TestUserStore::everyEntryOpensItsOwnFile()
{
    // Names that read alike in the list but are different files.
    const auto recordWith = [](const char* hours) {
        UserRecord r;
        r.Initialized = -1;
        r.WorkHours.set(hours);
        return encodeUserRecord(r);
    };
    touch(data_ + "/Foo.DA3", recordWith("1"));
    touch(data_ + "/Foo.da3", recordWith("2"));
    touch(data_ + "/ Eva.da3", recordWith("3"));
    touch(data_ + "/Eva.Da3", recordWith("4"));
    UserStore store(data_);
    store.ListUsers();
    QCOMPARE(trimmed(store.UserNames), (QStringList { "Eva", "Eva", "Foo", "Foo" }));
    QStringList hours;
    QSet<QString> paths;
    // filePathAt(i) gives the entry's own file. Four distinct paths and the markers 1 to 4 show
    // that every file was loaded exactly once.
    for (int i = 0; i < store.UserCount; ++i) {
        store.UserFilePath = store.filePathAt(i);
        paths.insert(store.UserFilePath);
        QVERIFY(store.LoadUser());
        hours << store.record.WorkHours.text();
    }
    hours.sort();
    QCOMPARE(hours, (QStringList { "1", "2", "3", "4" }));
    QCOMPARE(paths.size(), 4);
    // Loading created nothing, and a save goes to the entry's own file.
    QCOMPARE(QDir(data_).entryList(QDir::Files).size(), 4);
    // UserFiles holds the real file names in entry order, which finds the upper-case Foo wherever
    // the sort put it.
    const int upper = store.UserFiles.indexOf("Foo.DA3");
    store.UserFilePath = store.filePathAt(upper);
    QVERIFY(store.LoadUser());
    store.record.WorkHours.set("8");
    QVERIFY(store.SaveUser());
    QCOMPARE(decodeUserRecord(readFile(data_ + "/Foo.DA3")).WorkHours.text(), QString("8"));
    QCOMPARE(decodeUserRecord(readFile(data_ + "/Foo.da3")).WorkHours.text(), QString("2"));

    // Another name for Foo.DA3 moves that file; the other Foo stays.
    QVERIFY(store.renameUserFile("Foo", "Bohouš"));
    QVERIFY(!QFileInfo::exists(data_ + "/Foo.DA3"));
    QCOMPARE(decodeUserRecord(readFile(data_ + QString::fromUtf8("/Bohouš.da3"))).WorkHours.text(),
        QString("8"));
    QCOMPARE(decodeUserRecord(readFile(data_ + "/Foo.da3")).WorkHours.text(), QString("2"));
    // The favourite Eva exists though its extension is "Da3".
    QVERIFY(QFile::remove(data_ + "/ Eva.da3"));
    // userFileExists matches the extension in any case: with " Eva.da3" removed, Eva.Da3 alone
    // answers for "Eva".
    QVERIFY(store.userFileExists("Eva"));

    // Removing one of two alike entries removes its own file.
    store.ListUsers();
    const int lower = store.UserFiles.indexOf("Foo.da3");
    store.UserFilePath = store.filePathAt(lower);
    QVERIFY(store.deleteCurrentUserFile());
    QCOMPARE(QDir(data_).entryList(QDir::Files),
        (QStringList { QString::fromUtf8("Bohouš.da3"), "Eva.Da3" }));
}

// LoadUser on a missing file creates it empty and resets the record to defaults, discarding the
// CycleStartIndex of 9 left in memory.
void TestUserStore::loadCreatesMissingFileEmpty()
{
    UserStore store(data_);
    store.ListUsers();
    store.record.CycleStartIndex = 9; // whatever was in memory before
    QVERIFY(store.LoadUser());
    QCOMPARE(QFileInfo(store.UserFilePath).size(), 0);
    QCOMPARE(store.record, UserRecord {});
    QCOMPARE(store.CycleLength, 0);
}

void TestUserStore::loadReadsShortFileAsFarAsItGoes()
{
    // Builds a 12-byte file with Initialized (-1) at offset 0 and ShiftCycle entries at 4 + 2*i
    // for i = 1 to 3. Fields beyond the end, such as VacationYear, must load as 0, and CycleLength
    // comes out as 3.
    QByteArray bytes;
    putInt16(bytes, 0, -1);
    putInt16(bytes, 4 + 2 * 1, 1);
    putInt16(bytes, 4 + 2 * 2, 5);
    putInt16(bytes, 4 + 2 * 3, 3);
    touch(data_ + "/Petr.da3", bytes); // 12 bytes
    UserStore store(data_);
    store.UserFilePath = store.pathFor("Petr");
    QVERIFY(store.LoadUser());
    QCOMPARE(store.record.Initialized, int16_t(-1));
    QCOMPARE(store.record.ShiftCycle[3], int16_t(3));
    QCOMPARE(store.CycleLength, 3);
    QCOMPARE(store.record.VacationYear, int16_t(0));
    QCOMPARE(QFileInfo(store.UserFilePath).size(), 12); // loading writes nothing
}

// The file is made sparse at 2^40 bytes; the test is skipped where the file system refuses that
// size. An unchanged size afterwards shows that loading does not truncate the file.
void TestUserStore::loadReadsOnlyTheRecordOfAHugeFile()
{
    // A file grown far past its record (a sparse terabyte): record 1 loads, the rest is
    // ignored and never read into memory.
    UserRecord saved;
    ApplyNewUserDefaults(saved, 2024);
    saved.Initialized = -1;
    saved.WorkHours.set("6");
    const QString path = data_ + QString::fromUtf8("/Velký.da3");
    touch(path, encodeUserRecord(saved));
    const qint64 huge = qint64(1) << 40;
    if (!QFile(path).resize(huge))
        QSKIP("this file system holds no sparse file that large");
    UserStore store(data_);
    store.UserFilePath = path;
    QVERIFY(store.LoadUser());
    QCOMPARE(store.record, saved);
    QCOMPARE(QFileInfo(path).size(), huge);
}

// Two saves must overwrite the same file and leave no hidden temporary behind. The record is 1900
// bytes and ShiftNames are 15-character fields from offset 1462, so ShiftNames[2] starts at 1462 +
// 30 = 1492.
void TestUserStore::saveTwiceLeavesOneFileAndNoTemp()
{
    UserStore store(data_);
    store.ListUsers();
    QVERIFY(store.LoadUser());
    store.record.ShiftNames[1].set("Ranní");
    QVERIFY(store.SaveUser());
    store.record.ShiftNames[2].set("Odpolední");
    QVERIFY(store.SaveUser());
    QCOMPARE(QDir(data_).entryList(QDir::Files | QDir::Hidden),
        QStringList { QString::fromUtf8("První uživatel.da3") });
    const QByteArray file = readFile(store.UserFilePath);
    QCOMPARE(file.size(), 1900);
    // The record was loaded with Initialized 0, yet the file starts with -1 and still equals the
    // encoding of store.record. Saving therefore sets Initialized to -1 in memory as well.
    QCOMPARE(int16At(file, 0), int16_t(-1));
    QCOMPARE(textAt(file, 1462 + 2 * 15, 15).trimmed(), QString("Odpolední"));
    QCOMPARE(file, encodeUserRecord(store.record));
}

// Under a 1000-byte write limit the 1900-byte record cannot be written, so SaveUser must fail. The
// earlier file stays byte for byte, and no extra file is left. The limit ends with its scope,
// before the checks.
void TestUserStore::saveKeepsOldFileWhenWriteFails()
{
    UserStore store(data_);
    store.UserFilePath = store.pathFor("Eva");
    QVERIFY(store.LoadUser());
    store.record.WorkHours.set("8");
    QVERIFY(store.SaveUser());
    const QByteArray before = readFile(store.UserFilePath);

    // The disk takes only part of the record.
    store.record.WorkHours.set("6");
    {
        FileSizeLimit limit(1000);
        // The limit must really apply, or the failing save would prove nothing.
        QVERIFY(limit.active());
        QVERIFY(!store.SaveUser());
    }
    QCOMPARE(readFile(store.UserFilePath), before);
    QCOMPARE(QDir(data_).entryList(QDir::Files | QDir::Hidden), QStringList { "Eva.da3" });
}

// Saving must replace a symbolic link user file with a regular file holding the record. The file
// the links point to keeps "precious", and the Eva.bak link itself stays in place.
void TestUserStore::saveNeverWritesThroughALink()
{
    // Links planted where older versions put the temporary, and a user file that is a link:
    // the files they point to stay untouched.
    const QString outside = dir_->filePath("outside");
    touch(outside, "precious");
    QVERIFY(QDir().mkpath(data_));
    QVERIFY(QFile::link(outside, data_ + "/Eva.bak"));
    QVERIFY(QFile::link(outside, data_ + "/Adam.da3"));
    for (const char* name : { "Eva", "Adam" }) {
        UserStore store(data_);
        store.UserFilePath = store.pathFor(name);
        store.record.WorkHours.set("8");
        QVERIFY(store.SaveUser());
        const QFileInfo user(store.UserFilePath);
        QVERIFY2(user.isFile() && !user.isSymLink(), name);
        QCOMPARE(readFile(user.filePath()), encodeUserRecord(store.record));
    }
    QCOMPARE(readFile(outside), QByteArray("precious"));
    QVERIFY(QFileInfo(data_ + "/Eva.bak").isSymLink());
}

// With false, createUserFile makes an empty file; with true, it writes the current record. The
// name is trimmed ("  Adam  " becomes Adam.da3), and the entry joins the list in sorted order with
// UserCount updated.
void TestUserStore::createPlainAndCopy()
{
    UserStore store(data_);
    store.ListUsers();
    QVERIFY(store.LoadUser());
    store.record.Initialized = -1;
    store.record.WorkHours.set("6.5");
    QVERIFY(store.createUserFile("Bára", false));
    QCOMPARE(QFileInfo(data_ + QString::fromUtf8("/Bára.da3")).size(), 0);
    QVERIFY(store.createUserFile("  Adam  ", true));
    const QByteArray copy = readFile(data_ + "/Adam.da3");
    QCOMPARE(copy, encodeUserRecord(store.record));
    QCOMPARE(trimmed(store.UserNames),
        (QStringList { "Adam", QString::fromUtf8("Bára"), QString::fromUtf8("První uživatel") }));
    QCOMPARE(store.UserCount, 3);
    QCOMPARE(store.positionOf("Adam"), 0);
    QVERIFY(QDir(data_).entryList({ "*.bak" }, QDir::Files | QDir::Hidden).isEmpty());
}

// A copy keeps Initialized at 0, unlike SaveUser, so the copied user still counts as never saved.
// Other fields, such as LastViewMode, are carried over.
void TestUserStore::copyOfNeverSavedUserStaysNeverSaved()
{
    UserStore store(data_);
    store.ListUsers();
    QVERIFY(store.LoadUser());
    QCOMPARE(store.record.Initialized, int16_t(0));
    store.record.LastViewMode = 1;
    QVERIFY(store.createUserFile("Kopie", true));
    UserStore other(data_);
    other.UserFilePath = other.pathFor("Kopie");
    QVERIFY(other.LoadUser());
    QCOMPARE(other.record.Initialized, int16_t(0)); // the loader will apply the defaults
    QCOMPARE(other.record.LastViewMode, int16_t(1));
}

// Renaming moves the file with its bytes intact, points UserFilePath at the new file and re-sorts
// the list, so Zbyněk now follows Milan.
void TestUserStore::renameMovesFileAndEntry()
{
    touch(data_ + "/Adam.da3", QByteArray(1900, 'a'));
    touch(data_ + "/Milan.da3");
    UserStore store(data_);
    store.ListUsers();
    QVERIFY(store.renameUserFile("Adam", "Zbyněk"));
    QVERIFY(!QFileInfo::exists(data_ + "/Adam.da3"));
    QCOMPARE(readFile(data_ + QString::fromUtf8("/Zbyněk.da3")), QByteArray(1900, 'a'));
    QCOMPARE(store.UserFilePath, data_ + QString::fromUtf8("/Zbyněk.da3"));
    QCOMPARE(trimmed(store.UserNames), (QStringList { "Milan", QString::fromUtf8("Zbyněk") }));
}

// A rename is refused when the target file exists, when the new name is a path, or when the source
// is unknown. Files and entries stay unchanged in each case.
void TestUserStore::renameRefusesExistingTarget()
{
    touch(data_ + "/Adam.da3", "A");
    touch(data_ + "/Bob.da3", "B");
    UserStore store(data_);
    store.ListUsers();
    QVERIFY(!store.renameUserFile("Adam", "Bob"));
    QCOMPARE(readFile(data_ + "/Adam.da3"), QByteArray("A"));
    QCOMPARE(readFile(data_ + "/Bob.da3"), QByteArray("B"));
    QCOMPARE(trimmed(store.UserNames), (QStringList { "Adam", "Bob" }));
    QVERIFY(!store.renameUserFile("Adam", "../Adam"));
    QVERIFY(!store.renameUserFile("Nikdo", "Někdo"));
    QCOMPARE(trimmed(store.UserNames), (QStringList { "Adam", "Bob" }));
}

// Deleting removes both the current file and its entry, and lowers UserCount.
void TestUserStore::deleteOneOfSeveral()
{
    for (const char* n : { "Adam", "Bob", "Cyril" })
        touch(data_ + "/" + n + ".da3");
    UserStore store(data_);
    store.ListUsers();
    store.UserFilePath = store.pathFor("Bob");
    QVERIFY(store.deleteCurrentUserFile());
    QVERIFY(!QFileInfo::exists(data_ + "/Bob.da3"));
    QCOMPARE(trimmed(store.UserNames), (QStringList { "Adam", "Cyril" }));
    QCOMPARE(store.UserCount, 2);
}

// Deleting the last user leaves no entries and an empty path; no default entry comes back.
// SaveUser then fails without creating a file, and a later createUserFile makes the only entry.
void TestUserStore::deleteOnlyUser()
{
    UserStore store(data_);
    store.ListUsers();
    QVERIFY(store.LoadUser());
    QVERIFY(store.deleteCurrentUserFile());
    QCOMPARE(store.UserCount, 0);
    QVERIFY(store.UserFilePath.isEmpty());
    QVERIFY(QDir(data_).isEmpty());
    QCOMPARE(store.positionOf(QString::fromUtf8("První uživatel")), -1);
    // Nothing to save to: no file appears.
    QVERIFY(!store.SaveUser());
    QVERIFY(QDir(data_).isEmpty());
    // A new user after that is the only one.
    QVERIFY(store.createUserFile("Nový", false));
    QCOMPARE(trimmed(store.UserNames), QStringList { QString::fromUtf8("Nový") });
    QCOMPARE(store.UserCount, 1);
}

// positionOf trims its argument but compares case-sensitively, looks only at the first UserCount
// entries, and returns -1 for an empty name.
void TestUserStore::positionOfIsExactOnTrimmedNames()
{
    UserStore store;
    store.UserNames = { UserStore::padName("Adam"), UserStore::padName("Adam Novák"),
        UserStore::padName("eva") };
    store.UserCount = 3;
    QCOMPARE(store.positionOf("Adam"), 0);
    QCOMPARE(store.positionOf("  Adam Novák "), 1);
    QCOMPARE(store.positionOf("Eva"), -1);
    QCOMPARE(store.positionOf("eva"), 2);
    QCOMPARE(store.positionOf(""), -1);
    store.UserCount = 2; // entries past the count do not count
    QCOMPARE(store.positionOf("eva"), -1);
}

// Each row gives a name and whether userNameProblem refuses it. Device names count in any case,
// alone or before an extension (even after a blank), but not as a prefix, after a dot, or as COM0.
// Names with only invisible or blank characters, and names with direction controls, are refused;
// Hebrew letters are accepted.
void TestUserStore::nameProblems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << "Jan Novák" << false;
    QTest::newRow("Czech letters and digits") << "Žofie 2. směna" << false;
    QTest::newRow("dots inside") << "J. K. Tyl" << false;
    QTest::newRow("leading dot") << ".Jan" << false;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("slash") << "a/b" << true;
    QTest::newRow("backslash") << "a\\b" << true;
    QTest::newRow("dot") << "." << true;
    QTest::newRow("dot dot") << ".." << true;
    QTest::newRow("parent path") << "../Jan" << true;
    QTest::newRow("line feed") << "Jan\nNovák" << true;
    QTest::newRow("tab") << "Jan\tNovák" << true;
    QTest::newRow("NUL") << QString("Jan") + QChar(0) << true;
    QTest::newRow("colon") << "C:Jan" << true;
    QTest::newRow("star") << "Jan*" << true;
    QTest::newRow("question mark") << "Jan?" << true;
    QTest::newRow("quote") << "\"Jan\"" << true;
    QTest::newRow("angle brackets") << "<Jan>" << true;
    QTest::newRow("pipe") << "Jan|Eva" << true;
    QTest::newRow("device name") << "CON" << true;
    QTest::newRow("device name in small letters") << "nul" << true;
    QTest::newRow("device name with extension") << "Aux.txt" << true;
    QTest::newRow("device name, blank, extension") << "prn .x" << true;
    QTest::newRow("numbered ports") << "com1" << true;
    QTest::newRow("last numbered port") << "LPT9.da3" << true;
    QTest::newRow("no port 0") << "COM0" << false;
    QTest::newRow("device name inside a name") << "CONrad" << false;
    QTest::newRow("device name after a dot") << "Jan.CON" << false;
    QTest::newRow("zero-width space only") << QString(QChar(0x200B)) << true;
    QTest::newRow("invisible characters only")
        << QString(QChar(0x200B)) + QChar(0xFEFF) + QChar(0x3164) + QChar(0x2800) << true;
    QTest::newRow("no-break spaces only") << QString(QChar(0x00A0)) + QChar(0x2003) << true;
    QTest::newRow("a letter among invisibles") << QString(QChar(0x200B)) + "J" << false;
    QTest::newRow("right-to-left override") << QString("Jan") + QChar(0x202E) + "3ad.exe" << true;
    QTest::newRow("left-to-right embedding") << QString(QChar(0x202A)) + "Jan" << true;
    QTest::newRow("first strong isolate") << QString("Jan") + QChar(0x2068) << true;
    QTest::newRow("pop directional isolate") << QString("Jan") + QChar(0x2069) << true;
    QTest::newRow("Hebrew letters") << QString::fromUtf8("שרה") << false;
}

void TestUserStore::nameProblems()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    const QString problem = userNameProblem(name);
    // A refusal is any non-empty text, and each one must end with a period.
    QCOMPARE(!problem.isEmpty(), refused);
    if (refused)
        QVERIFY(problem.endsWith('.'));
    // A refused name never becomes a file.
    UserStore store(data_);
    QVERIFY(QDir().mkpath(data_));
    // createUserFile must create a file exactly when the name is accepted.
    QCOMPARE(store.createUserFile(name, false), !refused && !name.isEmpty());
}

void TestUserStore::namesThatCannotTravelAreExplained()
{
    // Com7.da3 gets the device-name text even with mixed case and an extension; the other two
    // lines check the exact texts for the remaining kinds of refusal.
    QCOMPARE(userNameProblem("Com7.da3"),
        QString::fromUtf8("Jména CON, PRN, AUX, NUL, COM1 až COM9 a LPT1 až LPT9 jsou vyhrazena "
                          "pro zařízení a nelze je použít jako název souboru."));
    QCOMPARE(userNameProblem(QString(QChar(0x200B)) + QChar(0x200B)),
        QString::fromUtf8("Jméno musí obsahovat alespoň jeden viditelný znak."));
    QCOMPARE(userNameProblem(QString("a") + QChar(0x2066) + "b"),
        QString::fromUtf8("Jméno nesmí obsahovat znaky, které mění směr textu."));
}

// Relative, absolute and nested parent paths fail for both plain and copy creation and for
// userFileExists. Nothing appears in Data or its parent, and only the default entry remains.
void TestUserStore::noNameReachesOutsideTheFolder()
{
    UserStore store(data_);
    store.ListUsers();
    for (const QString& bad :
        { QString("../venku"), QString("/tmp/venku"), QString(".."), QString("a/../../venku") }) {
        QVERIFY(!store.createUserFile(bad, false));
        QVERIFY(!store.createUserFile(bad, true));
        QVERIFY(!store.userFileExists(bad));
    }
    QVERIFY(QDir(data_).isEmpty());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(store.UserCount, 1);
}

// Builds the application object and runs every private slot in turn.
QTEST_MAIN(TestUserStore)
#include "tst_userstore.moc"
