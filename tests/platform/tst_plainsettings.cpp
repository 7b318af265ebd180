/*
 * Measures PlainSettings and FileSettingsStore against Qt's own INI reader and writer. Files
 * QSettings wrote must read back the same through the store, files the store wrote must read back
 * the same through QSettings and through a fresh store, and byte rows fix how quotes, escapes,
 * comments, sections and broken input are read. Further tests keep serialised objects as plain
 * text, give defaults for garbage, read only the start of a huge sparse file and check that the
 * default path is the one QSettings uses natively.
 */
#include "core/ProgramSettings.h"
#include "platform/PlainSettings.h"
#include "platform/SettingsStore.h"
#include "support/ByteFixture.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Every read goes to a path no QSettings of this process has opened yet: QSettings keeps the
// files it parsed by path, so a second read of the same path would not read the bytes again.
class TestPlainSettings : public QObject {
    Q_OBJECT
private slots:
    void readsWhatQtWrote_data();
    void readsWhatQtWrote();
    void qtReadsWhatWeWrite_data() { readsWhatQtWrote_data(); }
    void qtReadsWhatWeWrite();
    void readsBytesAsWritten_data();
    void readsBytesAsWritten();
    void sectionsAsQtNamesThem_data();
    void sectionsAsQtNamesThem();
    void serialisedObjectsStayText();
    void garbageFileGivesDefaults();
    void hugeFileIsReadOnlyAtItsStart();
    void nativeFileKeepsItsPath();

private:
    // Names s1.conf, s2.conf and so on in dir_; count_ only grows during the run, so no two calls
    // give the same path.
    QString freshPath() { return dir_.filePath(QStringLiteral("s%1.conf").arg(++count_)); }
    QTemporaryDir dir_;
    int count_ = 0;
};

void TestPlainSettings::readsWhatQtWrote_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "True";
    QTest::newRow("empty") << "";
    QTest::newRow("comma and Czech") << QString::fromUtf8("Čeněk, Novák");
    QTest::newRow("blanks at both ends") << "  Eva  ";
    QTest::newRow("semicolon and equals") << "a;b=c";
    QTest::newRow("quotes and backslash") << "say \"hi\" C:\\x\\";
    // A leading @ marks a serialised object in Qt's INI format; these rows check such values still
    // round-trip as plain text.
    QTest::newRow("leading at") << "@home";
    QTest::newRow("leading double at") << "@@x";
    QTest::newRow("looks like an object") << "@Variant(\\0\\0\\0\\x7f)";
    QTest::newRow("control characters") << QString("a\nb\tc\x01"
                                                   "f\x7f"
                                                   "e");
    QTest::newRow("outside the BMP") << QString::fromUtf8("Jana \xF0\x9F\x98\x80");
    QTest::newRow("key file look") << "[Nastav]";
}

void TestPlainSettings::readsWhatQtWrote()
{
    QFETCH(QString, value);
    const QString qtFile = freshPath();
    {
        // The QSettings lives in its own block so its destructor writes the file before the copy.
        QSettings qt(qtFile, QSettings::IniFormat);
        qt.setValue("Nastav/Oblibeny", value);
        qt.setValue("Nastav/Start", "True");
    }
    const QString ours = freshPath();
    QVERIFY(QFile::copy(qtFile, ours));
    FileSettingsStore store(ours);
    QCOMPARE(store.read("Oblibeny"), std::optional<QString>(value));
    QCOMPARE(store.read("Start"), std::optional<QString>("True"));
}

void TestPlainSettings::qtReadsWhatWeWrite()
{
    QFETCH(QString, value);
    const QString path = freshPath();
    {
        FileSettingsStore store(path);
        store.write("Oblibeny", value);
    }
    // An older version of the program reads the same file with Qt's reader.
    const QString copy = freshPath();
    QVERIFY(QFile::copy(path, copy));
    QSettings qt(copy, QSettings::IniFormat);
    // Qt finds the value under the group Nastav, so the store keeps its keys in the section
    // [Nastav].
    QCOMPARE(qt.value("Nastav/Oblibeny").toString(), value);
    // And our own reader, from the bytes on the disk.
    const QString again = freshPath();
    QVERIFY(QFile::copy(path, again));
    QCOMPARE(FileSettingsStore(again).read("Oblibeny"), std::optional<QString>(value));
}

void TestPlainSettings::readsBytesAsWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quoted favourite")
        << QByteArray("[Nastav]\nOblibeny=\"Čeněk, Novák\"\n") << QString::fromUtf8("Čeněk, Novák");
    QTest::newRow("escaped quotes")
        << QByteArray("[Nastav]\r\nOblibeny=a \\\"b\\\" c\r\n") << "a \"b\" c";
    // A doubled leading @ is read back as a single @.
    QTest::newRow("double at") << QByteArray("[Nastav]\nOblibeny=@@Jan\n") << "@Jan";
    // Blanks around the key and around an unquoted value are dropped.
    QTest::newRow("blanks trimmed unless quoted")
        << QByteArray("[Nastav]\nOblibeny =   Jan   \n") << "Jan";
    QTest::newRow("quoted blanks kept") << QByteArray("[Nastav]\nOblibeny=\" Jan \"\n") << " Jan ";
    QTest::newRow("comment after value") << QByteArray("[Nastav]\nOblibeny=Jan ; note\n") << "Jan";
    QTest::newRow("comment line") << QByteArray("; x\n[Nastav]\n;Oblibeny=No\nOblibeny=Jan\n")
                                  << "Jan";
    // A backslash at the end of a line continues the value on the next line: "Ja" and "n" give
    // "Jan".
    QTest::newRow("continued line") << QByteArray("[Nastav]\nOblibeny=Ja\\\nn\n") << "Jan";
    // \x10c is read as hex code point 0x10C and \101 as octal 65, the letter A.
    QTest::newRow("hex and octal escapes")
        << QByteArray("[Nastav]\nOblibeny=\\x10c\\101\n") << QString(QChar(0x10c)) + "A";
    // A byte order mark at the start of the file is skipped.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Nastav]\nOblibeny=Jan\n") << "Jan";
    // %65 in a key is percent-decoded to "e", giving the key Oblibeny.
    QTest::newRow("percent-escaped key") << QByteArray("[Nastav]\nOblib%65ny=Jan\n") << "Jan";
    QTest::newRow("last of two wins") << QByteArray("[Nastav]\nOblibeny=A\nOblibeny=B\n") << "B";
    QTest::newRow("unclosed quote") << QByteArray("[Nastav]\nOblibeny=\"Jan\n") << "Jan";
    // After an escape, the same three bytes as a byte order mark are kept as U+FEFF inside the
    // value.
    QTest::newRow("zero-width no-break space after an escape")
        << QByteArray("[Nastav]\nOblibeny=\\x41\xEF\xBB\xBF\n") << QString("A") + QChar(0xFEFF);
    // A lone backslash at the very end of the file is dropped.
    QTest::newRow("escape at the end") << QByteArray("[Nastav]\nOblibeny=Jan\\") << "Jan";
}

void TestPlainSettings::readsBytesAsWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const QString path = freshPath();
    QVERIFY(Fixture::writeFile(path, bytes));
    QCOMPARE(FileSettingsStore(path).read("Oblibeny"), std::optional<QString>(expected));
}

void TestPlainSettings::sectionsAsQtNamesThem_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::newRow("keys without a group") << QByteArray("General");
    QTest::newRow("lower case") << QByteArray("general");
    QTest::newRow("the group General") << QByteArray("%General");
    QTest::newRow("upper case marker") << QByteArray("%GENERAL");
    QTest::newRow("escaped percent") << QByteArray("%25General");
    QTest::newRow("escaped letter") << QByteArray("%47eneral");
    QTest::newRow("blanks around") << QByteArray("  Nastav ");
}

// Qt's reader is the measure: the same keys with the same values, also after our writer.
void TestPlainSettings::sectionsAsQtNamesThem()
{
    QFETCH(QByteArray, section);
    const QByteArray bytes = "[" + section + "]\nk=v\n";
    const QString path = freshPath();
    QVERIFY(Fixture::writeFile(path, bytes));
    QSettings::SettingsMap expected;
    {
        QSettings qt(path, QSettings::IniFormat);
        for (const QString& key : qt.allKeys())
            expected.insert(key, qt.value(key));
    }
    // Each row must give exactly one key, so the comparisons below cannot pass on an empty map.
    QCOMPARE(expected.size(), 1);
    QCOMPARE(PlainSettings::parse(bytes), expected);
    // Writing that map and parsing it again gives the same keys and values.
    QCOMPARE(PlainSettings::parse(PlainSettings::serialize(expected)), expected);
}

void TestPlainSettings::serialisedObjectsStayText()
{
    // Qt's reader would build objects from these; a QStringList of 2^31 entries asks for
    // gigabytes and aborts. Here each is only the text it says.
    const QByteArray bytes = "[Nastav]\n"
                             "Oblibeny=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)\n"
                             "Start=@ByteArray(True)\n"
                             "BarvaSobota=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\xff)\n"
                             "Poradi=@Invalid()\n";
    const QString path = freshPath();
    QVERIFY(Fixture::writeFile(path, bytes));
    FileSettingsStore store(path);
    // The backslash escapes inside are turned into characters, but the @Variant( wrapper stays
    // part of the text.
    QCOMPARE(store.read("Oblibeny"),
        std::optional<QString>(QString("@Variant(") + QChar(0) + QChar(0) + QChar(0) + "\v"
            + QChar(0x7f) + QChar(0xff) + QChar(0xff) + QChar(0xff) + ")"));
    QCOMPARE(store.read("Start"), std::optional<QString>("@ByteArray(True)"));
    QCOMPARE(store.read("Poradi"), std::optional<QString>("@Invalid()"));
    // Texts that are no valid value give the defaults.
    const ProgramSettings settings = ProgramSettings::read(store);
    // None of these texts is a valid value, so each field falls back to its default.
    QCOMPARE(settings.Start, false);
    QCOMPARE(settings.colors.BarvaSobota, 0x00FF00u);
    QCOMPARE(ProgramSettings::readPoradi(store), 0);
}

void TestPlainSettings::garbageFileGivesDefaults()
{
    QByteArray garbage;
    // 4096 bytes from a fixed formula, so the file is the same on every run, followed by a broken
    // section header, a key without =, an empty section and an empty key.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919) % 256);
    garbage += "\n[Nastav\nStart\n=True\n[]\n=\n";
    const QString path = freshPath();
    QVERIFY(Fixture::writeFile(path, garbage));
    FileSettingsStore store(path);
    // No line forms a Start key under [Nastav], so Start is absent.
    QCOMPARE(store.read("Start"), std::optional<QString>());
    // The file still takes new values.
    store.write("Start", "True");
    const QString copy = freshPath();
    QVERIFY(QFile::copy(path, copy));
    QCOMPARE(FileSettingsStore(copy).read("Start"), std::optional<QString>("True"));
}

void TestPlainSettings::hugeFileIsReadOnlyAtItsStart()
{
    const QString path = freshPath();
    QVERIFY(Fixture::writeFile(path, "[Nastav]\nStart=True\n"));
    // A sparse file of 3 GB: its start is read, the rest never reaches the memory.
    if (!QFile(path).resize(qint64(3) << 30))
        QSKIP("this file system holds no sparse file that large");
    FileSettingsStore store(path);
    QCOMPARE(store.read("Start"), std::optional<QString>("True"));
}

void TestPlainSettings::nativeFileKeepsItsPath()
{
    // Test mode points the standard locations at test folders, so the user's real configuration is
    // never read or written.
    QStandardPaths::setTestModeEnabled(true);
    // The file earlier versions kept through QSettings is the one read now.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Lomvida", "Lomvida 2.0.3");
    // The default path of the store must be the file QSettings uses natively for this organisation
    // and application name.
    QCOMPARE(FileSettingsStore::defaultPath(), settings.fileName());
    // The default constructor uses that path, below the generic config location.
    QCOMPARE(FileSettingsStore().filePath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + "/Lomvida/Lomvida 2.0.3.conf");
}

QTEST_GUILESS_MAIN(TestPlainSettings)
#include "tst_plainsettings.moc"
