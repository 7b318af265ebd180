/*
 * Checks how old 860-byte user records become 1900-byte new ones. oldRecord builds an old record
 * field by field at fixed offsets, and expectedNewRecord builds the exact bytes the conversion
 * must give, taking the current year as its only input. Most cases write old files into a
 * TestPlatform data folder, construct a Session and call startUp, then compare the files left, the
 * written bytes, MigrationDone and FailedConversions. Other cases call convertLegacyRecord,
 * decodeUserRecord and legacyDateText directly, and one loads a converted user through selectUser.
 * The old files must be in place before startUp, since that call performs the conversion.
 */
#include "core/LegacyRecord.h"
#include "core/Session.h"
#include "support/ByteFixture.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace Fixture;

namespace {
// Counts whole days from 30 December 1899, so 31 December 1899 gives 1.0 and the base day itself
// gives 0.0, the value the date rows below treat as no date.
double dateValue(QDate date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

// A version 2.0.2 record, laid out by its documented offsets.
QByteArray oldRecord()
{
    // Zero-filled, so every offset the fixture leaves alone reads as zero; the 860 bytes run from
    // the int16 fields at 0 to the last 22 filler bytes at 838.
    QByteArray b(860, '\0');
    putInt16(b, 0, 7); // saved flag
    putInt16(b, 2, 1); // last shown calendar
    putInt16(b, 4, 9); // cycle index 0: not read
    // Cycle day d sits at 4 + 2d, so days 1 to 7 fill offsets 6 to 19 and day 28 below lands at
    // 60, just before the anchor at 62.
    const int cycle[] = { 1, 1, 2, 2, 3, 4, 4 };
    for (int d = 1; d <= 7; ++d)
        putInt16(b, 4 + 2 * d, int16_t(cycle[d - 1]));
    putInt16(b, 4 + 2 * 28, 4); // last old cycle day, free
    putInt16(b, 62, 3); // anchor
    // Twenty-six dates as doubles, index i at 64 + 8i, filling offsets 64 to 271 up to the filler
    // at 272.
    putDouble(b, 64 + 8 * 0, dateValue(QDate(2001, 1, 1))); // index 0: not read
    putDouble(b, 64 + 8 * 2, dateValue(QDate(2007, 3, 15))); // January, m 0
    putDouble(b, 64 + 8 * 3, 0); // January, m 1: none
    // The fraction .75 must vanish: the new record holds only the day, 1.6.2006.
    putDouble(b, 64 + 8 * 13, dateValue(QDate(2006, 6, 1)) + 0.75); // June, m 1, with a time
    putDouble(b, 64 + 8 * 25, dateValue(QDate(1999, 12, 31))); // December, m 1
    putRaw(b, 272, QByteArray(28, 'x')); // not read
    // Seven five-byte hour texts at 300 to 334, followed by the work-hours text at 335.
    const char* hours[] = { "9", "7.5", "8", "6.25", "12", "11", "10" };
    for (int i = 0; i <= 6; ++i)
        putText(b, 300 + 5 * i, 5, hours[i]);
    putText(b, 335, 5, "7.75");
    putInt16(b, 340, 0); // Slovak holidays
    putText(b, 342, 4, "2006"); // not read
    // Six-byte holiday texts, index i at 346 + 6i; indices 0 to 81 end exactly at the filler at
    // 838.
    putText(b, 346 + 6 * 0, 6, "1.1."); // indices 0 and 1: not read
    putText(b, 346 + 6 * 1, 6, "2.1.");
    // The leading blank here and the trailing blank at index 4 must be trimmed in the new record.
    putText(b, 346 + 6 * 2, 6, " 1.7.");
    putText(b, 346 + 6 * 3, 6, "3.3.");
    putText(b, 346 + 6 * 4, 6, "14.7. ");
    putText(b, 346 + 6 * 81, 6, "31.8.");
    putRaw(b, 838, QByteArray(22, 'y')); // not read
    return b;
}

// What the conversion must write for oldRecord(), from the documented layout of both files.
QByteArray expectedNewRecord(int currentYear)
{
    // 1900 zero bytes; every offset not written below must stay zero in the converted file.
    QByteArray e(1900, '\0');
    putInt16(e, 0, 7);
    putInt16(e, 2, 1);
    // Old cycle value 4 appears as 5 here for days 6, 7 and 28, while the values 1 to 3 are kept
    // as they were.
    const int cycle[] = { 1, 1, 2, 2, 3, 5, 5 };
    for (int d = 1; d <= 7; ++d)
        putInt16(e, 4 + 2 * d, int16_t(cycle[d - 1]));
    putInt16(e, 4 + 2 * 28, 5);
    // The anchor moves unchanged from old offset 62 to 118.
    putInt16(e, 118, 3);
    // Date slots 2 to 25 at 120 + 10i get the empty-text form, while slots 0 and 1 stay zero
    // bytes. The three dated slots are then overwritten as day.month.year without leading zeros,
    // and old slot 3, stored as 0, stays empty.
    for (int i = 2; i <= 25; ++i)
        putText(e, 120 + 10 * i, 10, "");
    putText(e, 120 + 10 * 2, 10, "15.3.2007");
    putText(e, 120 + 10 * 13, 10, "1.6.2006");
    putText(e, 120 + 10 * 25, 10, "31.12.1999");
    // Five colours at 384 to 400, fixed values that do not come from the old fixture.
    const int colors[] = { 0x8080FF, 0x80FFFF, 0xFFFF80, 0xFF80FF, 0x00FF00 };
    for (int k = 1; k <= 5; ++k)
        putInt32(e, 380 + 4 * k, colors[k - 1]);
    // Eight hour texts at 413 to 448; the old first entry 9 appears nowhere in them.
    const char* hours[] = { "7.5", "8", "6.25", "7.5", "12", "11", "10", "12" };
    for (int i = 1; i <= 8; ++i)
        putText(e, 408 + 5 * i, 5, hours[i - 1]);
    putText(e, 453, 5, "7.75");
    putInt16(e, 458, 0);
    // Holiday slots 2 to 161 get the empty-text form. Old entries keep their index and lose their
    // blanks, and old indices 0 and 1 are dropped.
    for (int i = 2; i <= 161; ++i)
        putText(e, 464 + 6 * i, 6, "");
    putText(e, 464 + 6 * 2, 6, "1.7.");
    putText(e, 464 + 6 * 3, 6, "3.3.");
    putText(e, 464 + 6 * 4, 6, "14.7.");
    putText(e, 464 + 6 * 81, 6, "31.8.");
    // The only field taken from the argument; convertedFieldsReadBack reads it back as
    // VacationYear.
    putInt16(e, 1460, int16_t(currentYear));
    // Five shift names in fifteen-byte slots at 1477 to 1551.
    const char* names[]
        = { "První směna", "Druhá směna", "Třetí směna", "Čtvrtá směna", "Volný den" };
    for (int k = 1; k <= 5; ++k)
        putText(e, 1462 + 15 * k, 15, QString::fromUtf8(names[k - 1]));
    putText(e, 1564, 15, QString::fromUtf8("Příklad #1"));
    putText(e, 1579, 15, QString::fromUtf8("Příklad #2"));
    putInt32(e, 1846, 0xFF80FF);
    putInt32(e, 1850, 0x80C0FF);
    return e;
}

// The files a conversion leaves; the database of additions lies beside them.
QStringList filesIn(const QString& folder)
{
    // Hidden files count too and the list is sorted by name, so any leftover file left beside the
    // converted ones makes the comparisons fail.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // The additions database, and any file whose name begins with it, is not conversion output.
    names.removeIf([](const QString& name) { return name.startsWith(u"lomvida.db"); });
    return names;
}
}

// Every slot except convertedFieldsReadBack and dateTexts builds its own TestPlatform and Session,
// so no case sees another's files.
class TestMigration : public QObject {
    Q_OBJECT
private slots:
    void convertsByDocumentedLayout();
    void convertedFieldsReadBack();
    void twoFilesEachFreshAndFlaggedOnce();
    void blankBeforeExtensionIsDropped();
    void existingUserFileIsReplaced();
    void noOldFileNoFlag();
    void unconvertibleFileIsKept();
    void hugeOldFileConvertsItsRecord();
    void convertedUserLoads();
    // Supplies rows of a double value and its expected text to dateTexts, following the QtTest
    // _data pairing.
    void dateTexts_data();
    void dateTexts();
};

void TestMigration::convertsByDocumentedLayout()
{
    // The platform date sets the current year to 2024, the year passed to expectedNewRecord below.
    TestPlatform tp(QDate(2024, 3, 1));
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    QVERIFY(writeFile(tp.dataFolder() + "/Novák.da2", oldRecord()));
    Session session(tp.platform());
    session.startUp();

    QVERIFY(session.MigrationDone);
    // Only the new file remains, because the old one is removed once converted.
    QCOMPARE(filesIn(tp.dataFolder()), QStringList { QString::fromUtf8("Novák.da3") });
    const QByteArray written = readFile(tp.userFile(QString::fromUtf8("Novák")));
    // Compares all 1900 bytes; the check passes only when firstDifference returns an empty string.
    QCOMPARE(firstDifference(written, expectedNewRecord(2024)), QString());
    // Entries in UserNames are compared trimmed, so padding around a name does not count.
    QCOMPARE(session.store.UserNames.first().trimmed(), QString::fromUtf8("Novák"));
}

void TestMigration::convertedFieldsReadBack()
{
    // The year is passed in directly; 2031 matches no platform date, so VacationYear can only come
    // from this argument.
    const UserRecord r = convertLegacyRecord(oldRecord(), 2031);
    QCOMPARE(r.Initialized, int16_t(7));
    // Indexed by cycle day: day 6 held old 4 and now holds 5, and day 5 keeps its 3; day 0 and day
    // 29 stay zero.
    QCOMPARE(r.ShiftCycle[6], int16_t(5));
    QCOMPARE(r.ShiftCycle[5], int16_t(3));
    QCOMPARE(r.ShiftCycle[0], int16_t(0));
    QCOMPARE(r.ShiftCycle[29], int16_t(0));
    // Day 28 is the last day the fixture sets, and the length read back is 28.
    QCOMPARE(CycleLengthOf(r), 28);
    QCOMPARE(r.RegularDates[2].text(), QString("15.3.2007"));
    // Slot 3 held 0.0, which means no date, and slot 0 is not converted despite its 2001 date.
    QCOMPARE(r.RegularDates[3].text(), QString());
    QCOMPARE(r.RegularDates[0].text(), QString());
    QCOMPARE(r.ShiftHours[4].text(), QString("7.5"));
    QCOMPARE(r.ShiftHours[8].text(), QString("12"));
    // Slot 0 comes out empty although the old slot held 1.1., and slot 83, past the old 82
    // entries, is empty.
    QCOMPARE(r.VacationDates[2].text(), QString("1.7."));
    QCOMPARE(r.VacationDates[0].text(), QString());
    QCOMPARE(r.VacationDates[83].text(), QString());
    // Conversion leaves CycleYear empty; convertedUserLoads shows that loading fills it.
    QCOMPARE(r.CycleYear.text(), QString());
    QCOMPARE(r.VacationYear, int16_t(2031));
    QCOMPARE(r.ShiftNames[4].text(), QString::fromUtf8("Čtvrtá směna"));
    // These two-element fields come out all zero after conversion.
    QCOMPARE(r.CountWorkedDaysOnly, (std::array<int16_t, 2> { 0, 0 }));
    QCOMPARE(r.RemindRegularDate, (std::array<int16_t, 2> { 0, 0 }));
}

void TestMigration::twoFilesEachFreshAndFlaggedOnce()
{
    TestPlatform tp(QDate(2024, 3, 1));
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    QVERIFY(writeFile(tp.dataFolder() + "/Adam.da2", oldRecord()));
    // A short file: it lacks everything past the holiday set.
    QByteArray shortOld;
    // The short record holds only a saved flag of -1 and cycle day 1 set to 2; every later field
    // is absent.
    putInt16(shortOld, 0, -1);
    putInt16(shortOld, 4 + 2, 2);
    QVERIFY(writeFile(tp.dataFolder() + "/Bedřich.da2", shortOld));

    Session session(tp.platform());
    session.startUp();
    QVERIFY(session.MigrationDone);
    QCOMPARE(
        filesIn(tp.dataFolder()), (QStringList { "Adam.da3", QString::fromUtf8("Bedřich.da3") }));
    // The full record still converts exactly as in convertsByDocumentedLayout when a short file
    // sits beside it.
    QCOMPARE(firstDifference(readFile(tp.userFile("Adam")), expectedNewRecord(2024)), QString());

    // Nothing of Adam's record in Bedřich's.
    const UserRecord b = decodeUserRecord(readFile(tp.userFile(QString::fromUtf8("Bedřich"))));
    // Every field the short file lacks reads as zero or empty, so no value carries over from the
    // record converted before it.
    QCOMPARE(b.Initialized, int16_t(-1));
    QCOMPARE(b.ShiftCycle[1], int16_t(2));
    QCOMPARE(b.ShiftCycle[6], int16_t(0));
    QCOMPARE(b.CycleStartIndex, int16_t(0));
    QCOMPARE(b.RegularDates[2].text(), QString());
    QCOMPARE(b.ShiftHours[1].text(), QString());
    QCOMPARE(b.WorkHours.text(), QString());
    QCOMPARE(b.VacationDates[2].text(), QString());
    QCOMPARE(b.VacationDates[81].text(), QString());
    QCOMPARE(b.LastViewMode, int16_t(0));
    // Both converted users are registered in the store.
    QCOMPARE(session.store.UserCount, 2);
}

void TestMigration::blankBeforeExtensionIsDropped()
{
    TestPlatform tp;
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    // The blank before .da2 is trimmed from the user name, while the blank inside the name stays.
    QVERIFY(writeFile(tp.dataFolder() + "/Jana Nová .da2", oldRecord()));
    Session session(tp.platform());
    session.startUp();
    QCOMPARE(filesIn(tp.dataFolder()), QStringList { QString::fromUtf8("Jana Nová.da3") });
}

void TestMigration::existingUserFileIsReplaced()
{
    TestPlatform tp(QDate(2024, 3, 1));
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    // A 1900-byte new-format file already exists for the same user.
    QVERIFY(writeFile(tp.userFile("Eva"), QByteArray(1900, 'z')));
    QVERIFY(writeFile(tp.dataFolder() + "/Eva.da2", oldRecord()));
    Session session(tp.platform());
    session.startUp();
    QCOMPARE(filesIn(tp.dataFolder()), QStringList { "Eva.da3" });
    // Every byte of the earlier file is overwritten by the converted record.
    QCOMPARE(firstDifference(readFile(tp.userFile("Eva")), expectedNewRecord(2024)), QString());
}

void TestMigration::noOldFileNoFlag()
{
    TestPlatform tp;
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    // Only a new-format file exists, so startUp finds nothing to convert.
    QVERIFY(writeFile(tp.userFile("Eva"), QByteArray()));
    Session session(tp.platform());
    session.startUp();
    // With no old file the migration flag stays clear and there is no failure text to show.
    QVERIFY(!session.MigrationDone);
    QVERIFY(session.FailedConversions.isEmpty());
    QCOMPARE(session.conversionFailureMessage(), QString());
}

void TestMigration::unconvertibleFileIsKept()
{
    TestPlatform tp;
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    // No name is left once the blank is trimmed; the old file must not be lost.
    QVERIFY(writeFile(tp.dataFolder() + "/ .da2", oldRecord()));
    // The new file cannot be written: a folder of that name is in the way.
    QVERIFY(writeFile(tp.dataFolder() + "/Petr.da2", oldRecord()));
    QVERIFY(QDir().mkpath(tp.dataFolder() + "/Petr.da3"));
    Session session(tp.platform());
    session.startUp();
    QVERIFY(session.MigrationDone);
    // Failures are listed by old file name in this order, the blank-named file first.
    QCOMPARE(session.FailedConversions, (QStringList { " .da2", "Petr.da2" }));
    // Both old files are left byte for byte as they were written.
    QCOMPARE(readFile(tp.dataFolder() + "/ .da2"), oldRecord());
    QCOMPARE(readFile(tp.dataFolder() + "/Petr.da2"), oldRecord());
    QVERIFY(session.conversionFailureMessage().contains("Petr.da2"));
    // No .bak copy of the failed file is left behind.
    QVERIFY(!QFileInfo::exists(tp.dataFolder() + "/Petr.bak"));
}

void TestMigration::hugeOldFileConvertsItsRecord()
{
    // Only the 860-byte record counts, however long the old file is (a sparse terabyte).
    TestPlatform tp(QDate(2024, 3, 1));
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    const QString old = tp.dataFolder() + "/Eva.da2";
    QVERIFY(writeFile(old, oldRecord()));
    // Grows the file to 2^40 bytes; QSKIP ends the case where the file system refuses.
    if (!QFile(old).resize(qint64(1) << 40))
        QSKIP("this file system holds no sparse file that large");
    Session session(tp.platform());
    session.startUp();
    // Only the 860-byte record at the start is converted, so the file's length causes no failure.
    QVERIFY(session.FailedConversions.isEmpty());
    QCOMPARE(filesIn(tp.dataFolder()), QStringList { "Eva.da3" });
    QCOMPARE(firstDifference(readFile(tp.userFile("Eva")), expectedNewRecord(2024)), QString());
}

void TestMigration::convertedUserLoads()
{
    TestPlatform tp(QDate(2024, 3, 1));
    QVERIFY(QDir().mkpath(tp.dataFolder()));
    QByteArray old = oldRecord();
    putInt16(old, 0, -1); // saved by the old version: kept as converted
    QVERIFY(writeFile(tp.dataFolder() + "/Adam.da2", old));
    Session session(tp.platform());
    session.startUp();
    // Selecting the user loads its record into session.store.record and sets the session's view
    // state.
    session.selectUser(session.store.UserNames.first());
    const UserRecord& r = session.store.record;
    // Empty CycleYear gives no day count: the anchor stays, the year becomes the shown one.
    QCOMPARE(r.CycleStartIndex, int16_t(3));
    // 2024 is the year of the platform date.
    QCOMPARE(r.CycleYear.text(), QString("2024"));
    QCOMPARE(r.VacationDates[2].text(), QString("1.7.")); // not rolled over
    // ViewMode takes the last shown calendar stored at offset 2, which is 1.
    QCOMPARE(session.ViewMode, 1);
    // The holiday set 0, from old offset 340 and kept at new offset 458, leaves CzechHolidaysShown
    // false.
    QVERIFY(!session.CzechHolidaysShown);
    // Bytes 0 and 1 are skipped because the file keeps -1 there while the expected record holds 7;
    // every later byte must be unchanged.
    QCOMPARE(firstDifference(readFile(tp.userFile("Adam")).mid(2), expectedNewRecord(2024).mid(2)),
        QString()); // loading saved nothing
}

void TestMigration::dateTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("no date") << 0.0 << "";
    // Day one is 31 December 1899, as dateValue gives it.
    QTest::newRow("day one") << 1.0 << "31.12.1899";
    // Negative values count back from the base day 30 December 1899, which as 0.0 means no date,
    // so -1.0 is 29 December.
    QTest::newRow("before the epoch") << -1.0 << "29.12.1899";
    QTest::newRow("2000-02-29") << dateValue(QDate(2000, 2, 29)) << "29.2.2000";
    // The fraction .99 is dropped rather than rounded up to the next day.
    QTest::newRow("time of day ignored") << dateValue(QDate(2007, 12, 12)) + 0.99 << "12.12.2007";
    QTest::newRow("last day the old program knew")
        << dateValue(QDate(9999, 12, 31)) << "31.12.9999";
    // Anything after 31.12.9999, and values that are not finite, give empty text.
    QTest::newRow("past 9999") << dateValue(QDate(9999, 12, 31)) + 1 << "";
    QTest::newRow("huge") << 1e300 << "";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
}

void TestMigration::dateTexts()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // legacyDateText turns the old double into day.month.year text without leading zeros, or into
    // empty text.
    QCOMPARE(legacyDateText(value), text);
}

QTEST_MAIN(TestMigration)
#include "tst_migration.moc"
