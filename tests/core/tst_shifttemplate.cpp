/*
 * Checks the 142-byte shift template record. encodeShiftTemplate and decodeShiftTemplate must
 * match a fixed byte layout, shiftTemplateProblem must name what makes a template unusable, and
 * ShiftTemplateFile must load, save and remove the record on disk. init runs before every test
 * function and data row, so each one gets a fresh temporary directory. File tests use one path in
 * it, and the directory listings they compare see no entries left by other tests. Byte helpers
 * such as putInt16, putInt32, writeFile, readFile and firstDifference come from the Fixture
 * namespace.
 */
#include "core/ShiftTemplate.h"
#include "support/ByteFixture.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Fixture;

namespace {
// A valid template: kinds in a block from day 1, five distinct colours.
ShiftTemplate sample(std::initializer_list<int> kinds)
{
    // Cycle index 0 is never written here. Kinds fill days 1, 2, 3 and so on, so sample({ 1, 2, 3,
    // 5 }) sets days 1 to 4 and leaves days 5 to 56 at zero.
    ShiftTemplate t;
    int d = 1;
    for (int kind : kinds)
        t.TemplateCycle[d++] = int16_t(kind);
    // Colour slot 0 stays untouched. Slots 1 to 5 get distinct nonzero values within 24 bits, the
    // same palette the "valid" row of the validity table accepts.
    const int32_t colors[] = { 0x8080FF, 0x80FFFF, 0xFFFF80, 0xFF80FF, 0x00FF00 };
    for (int k = 1; k <= 5; ++k)
        t.TemplateColors[k] = colors[k - 1];
    return t;
}
}

class TestShiftTemplate : public QObject {
    Q_OBJECT
private slots:
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }

    // Every field at its documented offset, every byte accounted for.
    void encodesTheDocumentedLayout()
    {
        ShiftTemplate t;
        t.TemplateReserved = -2;
        // Index 0 entries get values no other entry has: day 0 gets 300 and colour 0 gets a high
        // byte. An element written to the wrong slot then shows up as a byte difference, and
        // out-of-range values must still round-trip.
        for (int d = 0; d <= 56; ++d)
            t.TemplateCycle[d] = int16_t(d % 6 + (d == 0 ? 300 : 0));
        for (int k = 0; k <= 5; ++k)
            t.TemplateColors[k] = 0x010203 * (k + 1) + (k == 0 ? 0x7F000000 : 0);
        t.TemplateStartIndex = 17;

        // Layout traced: Reserved int16 at 0, 57 cycle int16s at 2 to 115, six int32 colours at
        // 116 to 139, start index int16 at 140. That totals 2 + 114 + 24 + 2 = 142 bytes.
        QByteArray expected;
        putInt16(expected, 0, -2);
        for (int d = 0; d <= 56; ++d)
            putInt16(expected, 2 + 2 * d, t.TemplateCycle[d]);
        for (int k = 0; k <= 5; ++k)
            putInt32(expected, 116 + 4 * k, t.TemplateColors[k]);
        putInt16(expected, 140, 17);
        QCOMPARE(expected.size(), 142);

        const QByteArray encoded = encodeShiftTemplate(t);
        QVERIFY2(encoded == expected, qPrintable(firstDifference(encoded, expected)));
        // Decoding must restore every field, including Reserved and the index-0 entries, since the
        // comparison covers the whole struct.
        QCOMPARE(decodeShiftTemplate(expected), t);
    }

    void decodesShortAndLongFiles_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("cut inside the cycle") << 9;
        QTest::newRow("cut inside the colours") << 120;
        QTest::newRow("one byte short") << 141;
        QTest::newRow("exact") << 142;
        QTest::newRow("longer") << 500;
    }
    void decodesShortAndLongFiles()
    {
        QFETCH(int, size);
        QByteArray full = encodeShiftTemplate(sample({ 1, 2, 3, 5 }));
        // The 400 bytes of 0x55 past the record give the sizes above 142 trailing data that the
        // decoder has to drop.
        full.append(QByteArray(400, '\x55'));
        const QByteArray bytes = full.left(size);
        const ShiftTemplate t = decodeShiftTemplate(bytes);
        // What the file has is read; what it lacks is zero; what follows is ignored.
        QByteArray padded = bytes.left(142);
        // For example, size 120 keeps 120 bytes and appends 22 zeros, while size 500 is cut to 142
        // with nothing added.
        padded.append(QByteArray(142 - padded.size(), '\0'));
        QCOMPARE(encodeShiftTemplate(t), padded);
    }

    void refusesTemplatesTheCalendarCannotUse_data()
    {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QList<int>>("colors"); // 1..5
        QTest::addColumn<QString>("problem");
        const QList<int> palette { 0x8080FF, 0x80FFFF, 0xFFFF80, 0xFF80FF, 0x00FF00 };
        QTest::newRow("valid") << QList<int> { 1, 2, 3, 4, 5 } << palette << QString();
        QTest::newRow("empty cycle") << QList<int> {} << palette << QString();
        // 56 filled days is the longest cycle the 57-entry array can hold, since day 0 is not
        // used.
        QTest::newRow("56 days") << QList<int>(56, 5) << palette << QString();
        QTest::newRow("kind 6") << QList<int> { 1, 6 } << palette
                                << QString("obsahuje neznámý druh směny");
        QTest::newRow("negative kind")
            << QList<int> { -1 } << palette << QString("obsahuje neznámý druh směny");
        // A zero kind between two filled days is a gap. Zeros after the last filled day are not,
        // which is why the "valid" and "empty cycle" rows pass.
        QTest::newRow("gap") << QList<int> { 1, 0, 2 } << palette
                             << QString("má uvnitř cyklu prázdné dny");
        QTest::newRow("zero colour") << QList<int> { 1 } << QList<int> { 1, 2, 0, 4, 5 }
                                     << QString("nemá platné barvy směn");
        // 0x1000000 is the smallest value that needs more than 24 bits.
        QTest::newRow("beyond 24 bits") << QList<int> { 1 } << QList<int> { 1, 2, 3, 0x1000000, 5 }
                                        << QString("nemá platné barvy směn");
        QTest::newRow("repeated colour") << QList<int> { 1 } << QList<int> { 1, 2, 3, 4, 2 }
                                         << QString("používá stejnou barvu pro dvě směny");
    }
    void refusesTemplatesTheCalendarCannotUse()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(QList<int>, colors);
        QFETCH(QString, problem);
        ShiftTemplate t;
        for (int d = 0; d < kinds.size(); ++d)
            t.TemplateCycle[d + 1] = int16_t(kinds[d]);
        for (int k = 1; k <= 5; ++k)
            t.TemplateColors[k] = colors[k - 1];
        QCOMPARE(shiftTemplateProblem(t), problem);

        // The file says the same, and returns no template.
        const QString path = dir_->filePath("mustr.dtt");
        QVERIFY(writeFile(path, encodeShiftTemplate(t)));
        const ShiftTemplateFile::Loaded loaded = ShiftTemplateFile(path).load();
        // The load succeeds exactly when the validity check finds no problem. On failure, the load
        // error must carry the same problem text.
        QCOMPARE(loaded.ok, problem.isEmpty());
        if (problem.isEmpty())
            QCOMPARE(loaded.shiftTemplate, t);
        else
            QVERIFY2(loaded.error.contains(problem), qPrintable(loaded.error));
    }

    void loadsOnlyTheRecordOfALongFile()
    {
        const QString path = dir_->filePath("mustr.dtt");
        const ShiftTemplate t = sample({ 1, 1, 2, 2, 5 });
        // Only the first 142 bytes may be read; the 10000 trailing 0xFF bytes would otherwise be
        // rejected or misread.
        QVERIFY(writeFile(path, encodeShiftTemplate(t) + QByteArray(10000, '\xFF')));
        const ShiftTemplateFile::Loaded loaded = ShiftTemplateFile(path).load();
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.shiftTemplate, t);
    }

    void garbageAndUnreadableFilesAreReported_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("folder"); // a folder where the file should be
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("short file") << QByteArray("\x01\x00\x01\x00", 4) << false;
        // Every int16 reads as -1 here, so each cycle day holds a negative kind.
        QTest::newRow("all bytes 0xFF") << QByteArray(142, '\xFF') << false;
        QTest::newRow("text") << QByteArray(200, 'x') << false;
        // A folder at the path stands where the file should be, so the load has no file to read.
        QTest::newRow("missing") << QByteArray() << true;
    }
    void garbageAndUnreadableFilesAreReported()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folder);
        const QString path = dir_->filePath("mustr.dtt");
        if (folder)
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeFile(path, bytes));
        const ShiftTemplateFile::Loaded loaded = ShiftTemplateFile(path).load();
        QVERIFY(!loaded.ok);
        // Every failure message must name the path in native separators and begin with the fixed
        // prefix.
        QVERIFY(loaded.error.contains(QDir::toNativeSeparators(path)));
        QVERIFY(loaded.error.startsWith(QString("Šablon")));
    }

    void saveWritesTheRecordAndLeavesNoTemporary()
    {
        const QString path = dir_->filePath("mustr.dtt");
        const ShiftTemplateFile file(path);
        QVERIFY(!file.exists());
        ShiftTemplate t = sample({ 3, 3, 5 });
        // A nonzero Reserved shows that save writes that field as given rather than clearing it.
        t.TemplateReserved = 0x1234;
        QString error;
        QVERIFY(file.save(t, &error));
        QVERIFY(file.exists());
        QCOMPARE(readFile(path), encodeShiftTemplate(t));
        // Saving over an old, longer file leaves exactly the new record.
        QVERIFY(writeFile(path, QByteArray(900, '\x01')));
        QVERIFY(file.save(t, &error));
        QCOMPARE(readFile(path), encodeShiftTemplate(t));
        // Hidden files are listed too, so no temporary file from the save may remain.
        QCOMPARE(
            QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList { "mustr.dtt" });
    }

    void failedSaveKeepsTheOldTemplateAndSaysSo()
    {
        const QString path = dir_->filePath("mustr.dtt");
        const ShiftTemplateFile file(path);
        const QByteArray before = encodeShiftTemplate(sample({ 1, 2 }));
        QVERIFY(writeFile(path, before));
        // The disk takes only part of the new record.
        QString error;
        {
            // The limit lives in an inner scope so it is lifted before readFile. If active() were
            // false, the failed save would prove nothing.
            FileSizeLimit limit(100);
            QVERIFY(limit.active());
            QVERIFY(!file.save(sample({ 5 }), &error));
        }
        // A save that fails part way must leave the previous bytes as they were.
        QCOMPARE(readFile(path), before);
        QCOMPARE(
            QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList { "mustr.dtt" });
        QVERIFY(error.contains(QDir::toNativeSeparators(path)));
        QVERIFY(error.contains(QString("nepodařilo uložit")));
    }

    void removeDeletesThroughTheParkingName()
    {
        const QString path = dir_->filePath("mustr.dtt");
        QVERIFY(writeFile(path, encodeShiftTemplate(sample({ 1 }))));
        // A file left under the parking name by an interrupted delete holds no data.
        QVERIFY(writeFile(dir_->filePath("mustr.dta"), "old"));
        QString error;
        QVERIFY(ShiftTemplateFile(path).remove(&error));
        QVERIFY(QDir(dir_->path())
                    .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    void failedRemoveKeepsTheTemplateAndSaysSo_data()
    {
        QTest::addColumn<bool>("templateThere");
        // In the first row, a folder with content occupies the parking name. In the second, there
        // is no template to delete. Both must report failure.
        QTest::newRow("parking name taken by a folder") << true;
        QTest::newRow("no template any more") << false;
    }
    void failedRemoveKeepsTheTemplateAndSaysSo()
    {
        QFETCH(bool, templateThere);
        const QString path = dir_->filePath("mustr.dtt");
        const QByteArray bytes = encodeShiftTemplate(sample({ 1 }));
        if (templateThere) {
            QVERIFY(writeFile(path, bytes));
            QVERIFY(QDir().mkpath(dir_->filePath("mustr.dta/inside")));
        }
        QString error;
        QVERIFY(!ShiftTemplateFile(path).remove(&error));
        QVERIFY(error.contains(QString("nepodařilo vymazat")));
        // Only when a template existed can its bytes be checked for survival.
        if (templateThere)
            QCOMPARE(readFile(path), bytes);
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(TestShiftTemplate)
#include "tst_shifttemplate.moc"
