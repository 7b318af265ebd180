/*
 * Checks the fixed-offset UserRecord layout. decodeUserRecord and encodeUserRecord must place
 * every field at its documented byte offset, round-trip any byte content exactly, zero-fill short
 * input and ignore extra input. It also checks ApplyNewUserDefaults on an empty record and on one
 * read from disk, the 15-byte text fields with their code page 1250 bytes, blank padding and
 * trimming, and CycleLengthOf. valueOf maps a field name and index to a QVariant, which lets the
 * table-driven offset test compare one decoded element with the value it wrote.
 */
#include "core/UserRecord.h"
#include "support/ByteFixture.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace Fixture;

namespace {
// Selects which fixture writer stores a row's value: putInt16, putInt32, putText with the row's
// width, or putRaw.
enum Kind { Int16, Int32, Text, Raw };

// The decoded value of one field element, as a test sees it.
QVariant valueOf(const UserRecord& r, const QString& field, int i)
{
    if (field == "Initialized")
        return r.Initialized;
    if (field == "LastViewMode")
        return r.LastViewMode;
    if (field == "ShiftCycle")
        return r.ShiftCycle[i];
    if (field == "CycleStartIndex")
        return r.CycleStartIndex;
    if (field == "RegularDates")
        return r.RegularDates[i].text();
    if (field == "ShiftColors")
        return r.ShiftColors[i];
    if (field == "WeekendHoursDiffer")
        return r.WeekendHoursDiffer[i];
    if (field == "ShiftHours")
        return r.ShiftHours[i].text();
    if (field == "WorkHours")
        return r.WorkHours.text();
    if (field == "CzechHolidays")
        return r.CzechHolidays;
    if (field == "CycleYear")
        return r.CycleYear.text();
    if (field == "VacationDates")
        return r.VacationDates[i].text();
    if (field == "VacationOnFreeDays")
        return r.VacationOnFreeDays[i];
    if (field == "ShowVacationOnPanel")
        return r.ShowVacationOnPanel[i];
    if (field == "CountWorkedDaysOnly")
        return r.CountWorkedDaysOnly[i];
    if (field == "SharedVacation")
        return r.SharedVacation;
    if (field == "ShowRegularDate")
        return r.ShowRegularDate[i];
    if (field == "RemindRegularDate")
        return r.RemindRegularDate[i];
    if (field == "ShowHolidaysInShiftCalendar")
        return r.ShowHolidaysInShiftCalendar;
    if (field == "VacationYear")
        return r.VacationYear;
    if (field == "ShiftNames")
        return r.ShiftNames[i].text();
    if (field == "LastReminderDates")
        return r.LastReminderDates[i].text();
    if (field == "IrregularSetNames")
        return r.IrregularSetNames[i].text();
    if (field == "IrregularDates")
        return r.IrregularDates[i].text();
    if (field == "IrregularColors")
        return r.IrregularColors[i];
    if (field == "Reserved")
        return QByteArray(r.Reserved.data(), int(r.Reserved.size()));
    return {};
}

QByteArray randomBytes(int size, quint32 seed)
{
    // Seeded, so each row gets the same bytes on every run.
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}
}

class TestUserRecord : public QObject {
    Q_OBJECT
private slots:
    void fieldAtDocumentedOffset_data();
    void fieldAtDocumentedOffset();
    void roundTripIsByteExact_data();
    void roundTripIsByteExact();
    void missingBytesReadAsZero();
    void extraBytesAreIgnored();
    void emptyFileGivesExactDefaults();
    void defaultsKeepWhatWasRead();
    void textFields_data();
    void textFields();
    void nulFieldCountsAsEmpty();
    void cycleLength_data();
    void cycleLength();
};

void TestUserRecord::fieldAtDocumentedOffset_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<QVariant>("value");

    // Offsets as documented: start of the field plus index times element size.
    auto row = [](const char* tag, const char* field, int index, int offset, Kind kind, int width,
                   QVariant value) {
        QTest::newRow(tag) << QString(field) << index << offset << int(kind) << width << value;
    };
    row("Initialized", "Initialized", 0, 0, Int16, 2, -1);
    row("LastViewMode", "LastViewMode", 0, 2, Int16, 2, 1);
    row("ShiftCycle(0)", "ShiftCycle", 0, 4, Int16, 2, 7);
    row("ShiftCycle(1)", "ShiftCycle", 1, 6, Int16, 2, 3);
    // Offset traced as 4 + 56 * 2 = 116, and likewise RegularDates(25) at 120 + 25 * 10 = 370.
    row("ShiftCycle(56)", "ShiftCycle", 56, 116, Int16, 2, 5);
    row("CycleStartIndex", "CycleStartIndex", 0, 118, Int16, 2, 42);
    row("RegularDates(0)", "RegularDates", 0, 120, Text, 10, "1.1.2000");
    row("RegularDates(2)", "RegularDates", 2, 140, Text, 10, "15.1.2007");
    row("RegularDates(25)", "RegularDates", 25, 370, Text, 10, "31.12.2024");
    row("ShiftColors(0)", "ShiftColors", 0, 380, Int32, 4, 0x123456);
    row("ShiftColors(5)", "ShiftColors", 5, 400, Int32, 4, 0xFF80FF);
    row("WeekendHoursDiffer(1)", "WeekendHoursDiffer", 1, 406, Int16, 2, -1);
    row("ShiftHours(0)", "ShiftHours", 0, 408, Text, 5, "1");
    row("ShiftHours(8)", "ShiftHours", 8, 448, Text, 5, "11.25");
    row("WorkHours", "WorkHours", 0, 453, Text, 5, "8");
    row("CzechHolidays", "CzechHolidays", 0, 458, Int16, 2, -1);
    row("CycleYear", "CycleYear", 0, 460, Text, 4, "2007");
    row("VacationDates(0)", "VacationDates", 0, 464, Text, 6, "1.1.");
    row("VacationDates(2)", "VacationDates", 2, 476, Text, 6, "2.1.");
    // 464 + 161 * 6 = 1430.
    row("VacationDates(161)", "VacationDates", 161, 1430, Text, 6, "31.12.");
    row("VacationOnFreeDays(0)", "VacationOnFreeDays", 0, 1436, Int16, 2, -1);
    row("VacationOnFreeDays(1)", "VacationOnFreeDays", 1, 1438, Int16, 2, -1);
    row("ShowVacationOnPanel(1)", "ShowVacationOnPanel", 1, 1442, Int16, 2, -1);
    row("CountWorkedDaysOnly(1)", "CountWorkedDaysOnly", 1, 1446, Int16, 2, -1);
    row("SharedVacation", "SharedVacation", 0, 1448, Int16, 2, -1);
    row("ShowRegularDate(1)", "ShowRegularDate", 1, 1452, Int16, 2, -1);
    row("RemindRegularDate(1)", "RemindRegularDate", 1, 1456, Int16, 2, -1);
    row("ShowHolidaysInShiftCalendar", "ShowHolidaysInShiftCalendar", 0, 1458, Int16, 2, -1);
    row("VacationYear", "VacationYear", 0, 1460, Int16, 2, 2024);
    // ShiftNames starts at 1462, so element 1 is at 1477 and element 5 at 1462 + 5 * 15 = 1537.
    row("ShiftNames(1)", "ShiftNames", 1, 1477, Text, 15, "Ranní");
    row("ShiftNames(5)", "ShiftNames", 5, 1537, Text, 15, "Volný den");
    row("LastReminderDates(1)", "LastReminderDates", 1, 1558, Text, 6, "24.12.");
    row("IrregularSetNames(0)", "IrregularSetNames", 0, 1564, Text, 15, "Školení");
    row("IrregularSetNames(1)", "IrregularSetNames", 1, 1579, Text, 15, "Lékař");
    // IrregularDates starts right after IrregularSetNames(1) at 1579 + 15 = 1594, giving 1594 + 41
    // * 6 = 1840.
    row("IrregularDates(41)", "IrregularDates", 41, 1840, Text, 6, "9.9.");
    row("IrregularColors(0)", "IrregularColors", 0, 1846, Int32, 4, 0xFF80FF);
    row("IrregularColors(1)", "IrregularColors", 1, 1850, Int32, 4, 0x80C0FF);
    // Reserved ends at 1854 + 46 = 1900.
    row("Reserved", "Reserved", 0, 1854, Raw, 46, QByteArray(46, 'R'));
}

void TestUserRecord::fieldAtDocumentedOffset()
{
    QFETCH(QString, field);
    QFETCH(int, index);
    QFETCH(int, offset);
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(QVariant, value);

    // Every byte is zero except the one field under test.
    QByteArray file(UserRecord::Size, '\0');
    switch (kind) {
    case Int16:
        putInt16(file, offset, int16_t(value.toInt()));
        break;
    case Int32:
        putInt32(file, offset, value.toInt());
        break;
    case Text:
        putText(file, offset, width, value.toString());
        break;
    case Raw:
        putRaw(file, offset, value.toByteArray());
        break;
    }

    const UserRecord record = decodeUserRecord(file);
    // Values are compared as strings so that int16, int32 and text rows share one comparison.
    QCOMPARE(valueOf(record, field, index).toString(), value.toString());
    // Nothing else was touched, and writing it back gives the same bytes.
    QCOMPARE(encodeUserRecord(record), file);
    UserRecord expectedOthers;
    // The bytes before the offset and after offset + width must equal an encoded default record.
    // This shows the value landed only inside its own width.
    QCOMPARE(encodeUserRecord(expectedOthers).left(offset), file.left(offset));
    QCOMPARE(encodeUserRecord(expectedOthers).mid(offset + width), file.mid(offset + width));
}

void TestUserRecord::roundTripIsByteExact_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("random bytes") << randomBytes(UserRecord::Size, 1);
    QTest::newRow("other random bytes") << randomBytes(UserRecord::Size, 20071212);
    QByteArray saved(UserRecord::Size, '\0');
    putInt16(saved, 0, -1);
    // Index 0 of RegularDates is not used by the defaults, yet its content must survive the round
    // trip.
    putText(saved, 120, 10, "0.0.0"); // unused index 0 entry with content
    putText(saved, 1477, 15, "Ranní");
    // Reserved bytes with the high bit set must pass through unchanged.
    putRaw(saved, 1854, QByteArray("\x01\x80\xff reserved", 12));
    QTest::newRow("saved record with unused entries") << saved;
}

void TestUserRecord::roundTripIsByteExact()
{
    QFETCH(QByteArray, file);
    const UserRecord record = decodeUserRecord(file);
    QCOMPARE(encodeUserRecord(record), file);
    QCOMPARE(decodeUserRecord(encodeUserRecord(record)), record);
}

void TestUserRecord::missingBytesReadAsZero()
{
    const QByteArray full = randomBytes(UserRecord::Size, 7);
    // Cuts fall inside fields. Length 3 keeps one byte of LastViewMode at 2 to 3, 117 keeps one
    // byte of ShiftCycle(56) at 116 to 117, and 463 keeps three of CycleYear's four bytes at 460
    // to 463.
    for (int length : { 0, 1, 3, 117, 463, 1000, 1899 }) {
        QByteArray expected = full.left(length);
        expected.append(QByteArray(UserRecord::Size - length, '\0'));
        QCOMPARE(encodeUserRecord(decodeUserRecord(full.left(length))), expected);
    }
}

void TestUserRecord::extraBytesAreIgnored()
{
    const QByteArray full = randomBytes(UserRecord::Size, 9);
    // The 500 trailing bytes must leave no trace in the encoded record.
    QCOMPARE(encodeUserRecord(decodeUserRecord(full + QByteArray(500, 'x'))), full);
}

void TestUserRecord::emptyFileGivesExactDefaults()
{
    // Empty input decodes to a default-constructed record.
    UserRecord r = decodeUserRecord(QByteArray());
    QCOMPARE(r, UserRecord {});
    ApplyNewUserDefaults(r, 2024);

    // Expected bytes start at zero, and only the fields the defaults fill are written. Colours go
    // at 380 + 4k and names at 1462 + 15k for k from 1 to 5, and every index-0 slot stays zero.
    QByteArray expected(UserRecord::Size, '\0');
    const int colors[] = { 0x8080FF, 0x80FFFF, 0xFFFF80, 0xFF80FF, 0x00FF00 };
    const char* names[]
        = { "První směna", "Druhá směna", "Třetí směna", "Čvrtá směna", "Volný den" };
    for (int k = 1; k <= 5; ++k) {
        putInt32(expected, 380 + 4 * k, colors[k - 1]);
        putText(expected, 1462 + 15 * k, 15, QString::fromUtf8(names[k - 1]));
    }
    // RemindRegularDate and CountWorkedDaysOnly get -1 in both elements. ShowRegularDate and the
    // other flag arrays stay zero.
    for (int m = 0; m <= 1; ++m) {
        putInt16(expected, 1454 + 2 * m, -1); // RemindRegularDate
        putInt16(expected, 1444 + 2 * m, -1); // CountWorkedDaysOnly
    }
    for (int i = 1; i <= 8; ++i)
        putText(expected, 408 + 5 * i, 5, "7.5");
    putInt32(expected, 1846, 0xFF80FF);
    putInt32(expected, 1850, 0x80C0FF);
    putText(expected, 1564, 15, QString::fromUtf8("Příklad #1"));
    putText(expected, 1579, 15, QString::fromUtf8("Příklad #2"));
    putText(expected, 453, 5, "7.5");
    putInt16(expected, 458, -1);
    // CycleYear takes the fixed text "1955" whatever the year argument is, while VacationYear
    // takes the argument.
    putText(expected, 460, 4, "1955");
    putInt16(expected, 1460, 2024);
    // RegularDates 2 to 25 are written as empty text. Entries 0 and 1 are left as read, as
    // defaultsKeepWhatWasRead also checks.
    for (int i = 2; i <= 25; ++i)
        putText(expected, 120 + 10 * i, 10, "");

    // firstDifference returns an empty string on equality and otherwise describes the first
    // mismatch.
    QCOMPARE(firstDifference(encodeUserRecord(r), expected), QString());
    QCOMPARE(r.ShiftNames[4].text(), QString::fromUtf8("Čvrtá směna"));
    QCOMPARE(r.LastViewMode, int16_t(0));
}

void TestUserRecord::defaultsKeepWhatWasRead()
{
    QByteArray file = randomBytes(UserRecord::Size, 3);
    // With Initialized zero, random data stands in for a never-saved file. The checks show the
    // defaults keep the listed fields and index-0 slots as read, yet clear the whole cycle.
    putInt16(file, 0, 0); // never saved
    UserRecord r = decodeUserRecord(file);
    const UserRecord read = r;
    ApplyNewUserDefaults(r, 2030);
    QCOMPARE(r.LastViewMode, read.LastViewMode);
    QCOMPARE(r.VacationDates, read.VacationDates);
    QCOMPARE(r.IrregularDates, read.IrregularDates);
    QCOMPARE(r.LastReminderDates, read.LastReminderDates);
    QCOMPARE(r.Reserved, read.Reserved);
    QCOMPARE(r.ShiftColors[0], read.ShiftColors[0]);
    QCOMPARE(r.ShiftNames[0], read.ShiftNames[0]);
    QCOMPARE(r.ShiftHours[0], read.ShiftHours[0]);
    QCOMPARE(r.RegularDates[0], read.RegularDates[0]);
    QCOMPARE(r.RegularDates[1], read.RegularDates[1]);
    // The defaults zero every cycle day, even though random bytes had filled them.
    QCOMPARE(r.ShiftCycle, (std::array<int16_t, 57> {}));
    QCOMPARE(r.VacationYear, int16_t(2030));
    QCOMPARE(r.Initialized, read.Initialized);
}

void TestUserRecord::textFields_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QByteArray>("raw");
    // raw is the exact 15 bytes that set() stores, padded with blanks.
    QTest::newRow("padded with blanks") << "Noc"
                                        << "Noc" << QByteArray("Noc            ");
    QTest::newRow("exactly the width") << "123456789012345"
                                       << "123456789012345" << QByteArray("123456789012345");
    // A 22-character name is cut to the 15-byte width.
    QTest::newRow("cut to the width")
        << QString::fromUtf8("Odpolední směna dlouhá") << QString::fromUtf8("Odpolední směna")
        << QByteArray("Odpoledn\xed sm\xecna");
    // One byte per letter in code page 1250, with two trailing blanks filling 15 bytes.
    QTest::newRow("Czech letters in code page 1250")
        << QString::fromUtf8("Žluťoučký kůň") << QString::fromUtf8("Žluťoučký kůň")
        << QByteArray("\x8elu\x9dou\xe8k\xfd k\xf9\xf2  ");
    // Each character missing from the code page becomes one '?'. The emoji is two UTF-16 units but
    // still yields a single '?'.
    QTest::newRow("outside the code page")
        << QString::fromUtf8("Ноч 😀 €") << QString::fromUtf8("??? ? €")
        << QByteArray("??? ? \x80        ");
    // Leading blanks are stored as given and trimmed only when the field is read.
    QTest::newRow("blanks trimmed on reading") << "  Den  "
                                               << "Den" << QByteArray("  Den          ");
}

void TestUserRecord::textFields()
{
    QFETCH(QString, input);
    QFETCH(QString, readBack);
    QFETCH(QByteArray, raw);
    UserRecord r;
    r.ShiftNames[2].set(input);
    QCOMPARE(QByteArray(r.ShiftNames[2].raw.data(), 15), raw);
    // The read-back value goes through a full encode and decode, not just the in-memory field.
    QCOMPARE(decodeUserRecord(encodeUserRecord(r)).ShiftNames[2].text(), readBack);
}

void TestUserRecord::nulFieldCountsAsEmpty()
{
    UserRecord r;
    // A default text field is empty, and text() gives an empty string for it.
    QVERIFY(r.CycleYear.isEmpty());
    QCOMPARE(r.CycleYear.text(), QString());
    QByteArray file(UserRecord::Size, '\0');
    // NUL bytes after the text and among the padding do not reach the read value.
    putRaw(file, 1477, QByteArray("Den\0\0\0  \0\0\0\0\0\0\0", 15));
    QCOMPARE(decodeUserRecord(file).ShiftNames[1].text(), QString("Den"));
}

void TestUserRecord::cycleLength_data()
{
    QTest::addColumn<QList<int>>("days"); // day -> kind pairs
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << QList<int> {} << 0;
    QTest::newRow("one day") << QList<int> { 1, 5 } << 1;
    // Days 2 to 7 are zero but the length is still 8, so it follows the last filled day rather
    // than the count of filled days.
    QTest::newRow("eight days") << QList<int> { 1, 1, 8, 5 } << 8;
    QTest::newRow("all 56") << QList<int> { 1, 1, 56, 2 } << 56;
    // A kind at index 0 does not count as a day, so the length stays 0.
    QTest::newRow("index 0 is no day") << QList<int> { 0, 3 } << 0;
}

void TestUserRecord::cycleLength()
{
    QFETCH(QList<int>, days);
    QFETCH(int, length);
    UserRecord r;
    // Values are taken as day, kind pairs, and an unpaired trailing value is ignored.
    for (int i = 0; i + 1 < days.size(); i += 2)
        r.ShiftCycle[days[i]] = int16_t(days[i + 1]);
    QCOMPARE(CycleLengthOf(r), length);
}

QTEST_MAIN(TestUserRecord)
#include "tst_userrecord.moc"
