/*
 * Checks how ProgramSettings reads and writes its keys through a settings store. Most cases use
 * MemorySettingsStore, whose values map holds section Nastav keys by bare name and window keys
 * under a Lomvida/ prefix, and whose writes list records every write. Others use FileSettingsStore
 * on an INI file and inspect the result with QSettings. keyCases lists each key kept in memory
 * with its section, a stored value unlike its default and an accessor for its member. That list
 * ties together reading, writing back and the contents of ProgramSettings::table(). Further cases
 * cover Poradi and the window keys kept outside the struct, single-key access by name, and the
 * changed signal of SettingsChanges.
 */
#include "core/ProgramSettings.h"
#include "platform/SettingsStore.h"
#include "support/TestPlatform.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramSettings : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at separate test locations, so no case touches the real user
    // settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void missingKeysGiveDefaults();
    void storedValuesAreRead_data();
    void storedValuesAreRead();
    void malformedValuesGiveDefaults_data();
    void malformedValuesGiveDefaults();
    void writtenForms();
    void poradi_data();
    void poradi();
    void windowKeysReadApart_data();
    void windowKeysReadApart();
    void survivesInIniFile();
    void everyKeyRoundTripsThroughTheRealStore();
    void tableDefaultsAreTheMemberDefaults();
    void singleKeysByName();
    void changesAnnounceEachChangedKey();
};

void TestProgramSettings::missingKeysGiveDefaults()
{
    MemorySettingsStore store;
    // An empty store gives every member its default value.
    const ProgramSettings s = ProgramSettings::read(store);
    QCOMPARE(s.Start, false);
    QCOMPARE(s.StartOblibeneho, false);
    QCOMPARE(s.display.StSvatky, false);
    QCOMPARE(s.Oblibeny, QString());
    QCOMPARE(s.AutoStart, false);
    QCOMPARE(s.display.DnesniDen, true);
    QCOMPARE(s.display.BarevnyTyden, true);
    QCOMPARE(s.display.Dekada, false);
    QCOMPARE(s.Novinky, true);
    QCOMPARE(s.display.ZobrazeniDekady, true);
    QCOMPARE(s.display.PocitatDovolenou, true);
    QCOMPARE(s.display.ZobrazitNep, false);
    QCOMPARE(s.display.UkazatPravidelneTerminy, false);
    // 65280 is 0x00FF00, the same value that writtenForms stores as the text 65280.
    QCOMPARE(s.colors.BarvaSobota, 65280u);
    QCOMPARE(s.colors.BarvaNedele, 65280u);
    QCOMPARE(s.colors.BarvaStSvatek, 255u);
    QCOMPARE(s.colors.BarvaAktTyden, 0xFFFF80u);
    QCOMPARE(s.colors.BarvaDovolena, 0xC0C000u);
    QCOMPARE(s.colors.BarvaPravTermin, 0xFF00FFu);
    // Holidays follow the law of each year unless the user unticked it.
    QCOMPARE(s.display.SvatkyPodleZakona, true);
    // Closing the window ends the program unless the user chose the tray.
    QCOMPARE(s.BehNaPozadi, false);
    // Poradi is read apart from the struct, and a missing value reads as 0.
    QCOMPARE(ProgramSettings::readPoradi(store), 0);
    QVERIFY(store.writes.isEmpty()); // reading never writes
}

void TestProgramSettings::storedValuesAreRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected"); // the value in memory as text
    // Booleans are compared as the text 1 or 0, so True reads as 1.
    QTest::newRow("Start True") << "Start"
                                << "True"
                                << "1";
    QTest::newRow("Novinky False") << "Novinky"
                                   << "False"
                                   << "0";
    // Boolean words match in any letter case.
    QTest::newRow("DnesniDen false, other case") << "DnesniDen"
                                                 << "false"
                                                 << "0";
    // A number also reads as a boolean: -1 is nonzero and reads true, while 0 reads false.
    QTest::newRow("Dekada as number -1") << "Dekada"
                                         << "-1"
                                         << "1";
    QTest::newRow("ZobrazeniDekady as number 0") << "ZobrazeniDekady"
                                                 << "0"
                                                 << "0";
    // Text keeps its leading and trailing blanks.
    QTest::newRow("Oblibeny with blanks kept")
        << "Oblibeny" << QString::fromUtf8(" Jiří ") << QString::fromUtf8(" Jiří ");
    // Colours are stored as decimal numbers; 0 and 16777215 (0xFFFFFF), the two ends of the range,
    // both read back unchanged.
    QTest::newRow("BarvaSobota") << "BarvaSobota"
                                 << "12632256"
                                 << "12632256";
    QTest::newRow("BarvaPravTermin black") << "BarvaPravTermin"
                                           << "0"
                                           << "0";
    QTest::newRow("BarvaAktTyden white") << "BarvaAktTyden"
                                         << "16777215"
                                         << "16777215";
}

namespace {
// Every key in memory, spelled here apart from the settings table, with a stored value
// that is not its default and the member that must hold it.
struct KeyCase {
    // The INI section the key lives in, either Nastav or Lomvida.
    const char* group;
    const char* key;
    // A stored text chosen to differ from the default, which everyKeyRoundTripsThroughTheRealStore
    // checks.
    const char* stored;
    // Reads the key's member back as text, with booleans as 1 or 0 and colours in decimal.
    std::function<QString(const ProgramSettings&)> member;
};

QString flag(bool value)
{
    // QString::number takes the bool as an int, giving 1 or 0, the form expectedForm produces for
    // True and False.
    return QString::number(value);
}

const std::vector<KeyCase>& keyCases()
{
    using S = const ProgramSettings&;
    // Built once on first use: 19 keys of Nastav and 2 of Lomvida, in the order they are written
    // and checked.
    static const std::vector<KeyCase> cases {
        { "Nastav", "Start", "True", [](S s) { return flag(s.Start); } },
        { "Nastav", "StartOblibeneho", "True", [](S s) { return flag(s.StartOblibeneho); } },
        { "Nastav", "StSvatky", "True", [](S s) { return flag(s.display.StSvatky); } },
        { "Nastav", "Oblibeny", "Žofie", [](S s) { return s.Oblibeny; } },
        { "Nastav", "AutoStart", "True", [](S s) { return flag(s.AutoStart); } },
        { "Nastav", "DnesniDen", "False", [](S s) { return flag(s.display.DnesniDen); } },
        { "Nastav", "BarevnyTyden", "False", [](S s) { return flag(s.display.BarevnyTyden); } },
        { "Nastav", "Dekada", "True", [](S s) { return flag(s.display.Dekada); } },
        { "Nastav", "Novinky", "False", [](S s) { return flag(s.Novinky); } },
        { "Nastav", "ZobrazeniDekady", "False",
            [](S s) { return flag(s.display.ZobrazeniDekady); } },
        { "Nastav", "PocitatDovolenou", "False",
            [](S s) { return flag(s.display.PocitatDovolenou); } },
        { "Nastav", "ZobrazitNep", "True", [](S s) { return flag(s.display.ZobrazitNep); } },
        { "Nastav", "UkazatPravidelneTerminy", "True",
            [](S s) { return flag(s.display.UkazatPravidelneTerminy); } },
        { "Nastav", "BarvaSobota", "1", [](S s) { return QString::number(s.colors.BarvaSobota); } },
        { "Nastav", "BarvaNedele", "2", [](S s) { return QString::number(s.colors.BarvaNedele); } },
        { "Nastav", "BarvaStSvatek", "3",
            [](S s) { return QString::number(s.colors.BarvaStSvatek); } },
        { "Nastav", "BarvaAktTyden", "4",
            [](S s) { return QString::number(s.colors.BarvaAktTyden); } },
        { "Nastav", "BarvaDovolena", "5",
            [](S s) { return QString::number(s.colors.BarvaDovolena); } },
        { "Nastav", "BarvaPravTermin", "16777215",
            [](S s) { return QString::number(s.colors.BarvaPravTermin); } },
        { "Lomvida", "SvatkyPodleZakona", "False",
            [](S s) { return flag(s.display.SvatkyPodleZakona); } },
        { "Lomvida", "BehNaPozadi", "True", [](S s) { return flag(s.BehNaPozadi); } },
    };
    return cases;
}

// The stored form of a member as this test expects it.
QString expectedForm(const KeyCase& c)
{
    // True and False map to the 1 and 0 that flag gives; colour and text values already equal
    // their member text, for example 16777215 for BarvaPravTermin.
    const QString stored = QString::fromUtf8(c.stored);
    if (stored == QLatin1String("True"))
        return QStringLiteral("1");
    if (stored == QLatin1String("False"))
        return QStringLiteral("0");
    return stored;
}

QString memoryValue(const ProgramSettings& s, const QString& key)
{
    // A linear search of keyCases; a key that no case names yields ?.
    for (const KeyCase& c : keyCases()) {
        if (key == QLatin1String(c.key))
            return c.member(s);
    }
    return QStringLiteral("?");
}
}

void TestProgramSettings::storedValuesAreRead()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    MemorySettingsStore store;
    store.values.insert(key, stored);
    // Only this one key is set, so every other member keeps its default.
    QCOMPARE(memoryValue(ProgramSettings::read(store), key), expected);
}

void TestProgramSettings::malformedValuesGiveDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    // Words other than True and False, and empty text, are not booleans.
    QTest::newRow("Boolean word") << "PocitatDovolenou"
                                  << "ano";
    QTest::newRow("Boolean empty") << "Novinky"
                                   << "";
    QTest::newRow("Boolean yes") << "AutoStart"
                                 << "yes";
    // A colour must be plain decimal from 0 to 16777215, so hex text, a minus sign, 16777216
    // (2^24) and a decimal point all fail.
    QTest::newRow("colour not a number") << "BarvaSobota"
                                         << "zelená";
    QTest::newRow("colour empty") << "BarvaNedele"
                                  << "";
    QTest::newRow("colour hex text") << "BarvaStSvatek"
                                     << "0xFF";
    QTest::newRow("colour negative") << "BarvaAktTyden"
                                     << "-5";
    QTest::newRow("colour over 24 bits") << "BarvaPravTermin"
                                         << "16777216";
    QTest::newRow("colour decimal point") << "BarvaSobota"
                                          << "255.5";
}

void TestProgramSettings::malformedValuesGiveDefaults()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    MemorySettingsStore store;
    store.values.insert(key, stored);
    // The member read must equal that of a default-constructed ProgramSettings for the same key.
    QCOMPARE(memoryValue(ProgramSettings::read(store), key), memoryValue(ProgramSettings(), key));
}

void TestProgramSettings::writtenForms()
{
    MemorySettingsStore store;
    // Each write helper takes the bare key name, and the store keeps the textual form.
    ProgramSettings::writeBool(store, "Start", true);
    ProgramSettings::writeBool(store, "Dekada", false);
    ProgramSettings::writeColor(store, "BarvaSobota", 0x00FF00);
    ProgramSettings::writeColor(store, "BarvaDovolena", 0xC0C000);
    ProgramSettings::writeText(store, "Oblibeny", QString::fromUtf8("Čeněk"));
    ProgramSettings::writePoradi(store, -1);
    QCOMPARE(store.values.value("Start"), QString("True"));
    QCOMPARE(store.values.value("Dekada"), QString("False"));
    // 0x00FF00 is written as 65280 and 0xC0C000 as 12632064, in decimal rather than hex.
    QCOMPARE(store.values.value("BarvaSobota"), QString("65280"));
    QCOMPARE(store.values.value("BarvaDovolena"), QString("12632064"));
    QCOMPARE(store.values.value("Oblibeny"), QString::fromUtf8("Čeněk"));
    // -1 is kept as written, the no-selection value that poradi_data also reads back.
    QCOMPARE(store.values.value("Poradi"), QString("-1"));

    // What is written reads back as itself.
    const ProgramSettings s = ProgramSettings::read(store);
    QCOMPARE(s.Start, true);
    QCOMPARE(s.display.Dekada, false);
    QCOMPARE(s.colors.BarvaDovolena, 0xC0C000u);
    QCOMPARE(ProgramSettings::readPoradi(store), -1);
}

void TestProgramSettings::poradi_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("position");
    // Poradi must fit a signed 16-bit number: 32767 is the largest kept, while 40000, text and
    // empty values fall back to 0.
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("third") << "2" << 2;
    QTest::newRow("nothing selected") << "-1" << -1;
    QTest::newRow("largest 16-bit") << "32767" << 32767;
    QTest::newRow("beyond 16 bits") << "40000" << 0;
    QTest::newRow("not a number") << "druhý" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestProgramSettings::poradi()
{
    QFETCH(QString, stored);
    QFETCH(int, position);
    MemorySettingsStore store;
    store.values.insert("Poradi", stored);
    QCOMPARE(ProgramSettings::readPoradi(store), position);
}

void TestProgramSettings::windowKeysReadApart_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read"); // empty: no value
    // A value outside its key's range, or one that does not parse, reads as no value and shows as
    // empty text; blanks around a number are trimmed, so " 80 " reads 80.
    QTest::newRow("width") << "SirkaOkna"
                           << "1200"
                           << "1200";
    QTest::newRow("width beyond any screen") << "SirkaOkna"
                                             << "90000"
                                             << "";
    QTest::newRow("height not a number") << "VyskaOkna"
                                         << "vysoko"
                                         << "";
    QTest::newRow("zoom") << "Zvetseni"
                          << " 80 "
                          << "80";
    QTest::newRow("zoom below the smallest") << "Zvetseni"
                                             << "10"
                                             << "";
    QTest::newRow("maximised") << "Maximalizovano"
                               << "true"
                               << "1";
    QTest::newRow("not maximised") << "Maximalizovano"
                                   << "False"
                                   << "0";
    QTest::newRow("maximised garbage") << "Maximalizovano"
                                       << "ano"
                                       << "";
}

void TestProgramSettings::windowKeysReadApart()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, read);
    MemorySettingsStore store;
    store.values.insert("Lomvida/" + key, stored);
    // Each key is tried first as a number and then as a flag; a flag that parses replaces the
    // number as 1 or 0.
    std::optional<qint64> value = ProgramSettings::readNumber(store, key);
    if (const std::optional<bool> flag = ProgramSettings::readFlag(store, key))
        value = *flag;
    QCOMPARE(value ? QString::number(*value) : QString(), read);
    // Kept out of memory: reading the settings leaves them alone.
    QVERIFY(ProgramSettings::read(store) == ProgramSettings());

    // Written only in the form and range that reads back.
    MemorySettingsStore written;
    // A number above the maximum is clamped, so 1000 is written as 300 and the call still
    // succeeds.
    QVERIFY(ProgramSettings::writeNumber(written, u"Zvetseni", 1000));
    QCOMPARE(written.values.value("Lomvida/Zvetseni"), QString("300"));
    // A flag key refuses a number write; only writeBool stores it, as True.
    QVERIFY(!ProgramSettings::writeNumber(written, u"Maximalizovano", 1));
    QVERIFY(ProgramSettings::writeBool(written, u"Maximalizovano", true));
    QCOMPARE(written.values.value("Lomvida/Maximalizovano"), QString("True"));
}

void TestProgramSettings::survivesInIniFile()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("lomvida.ini");
    {
        FileSettingsStore store(ini);
        // A fresh file has no value, so read returns an empty optional.
        QCOMPARE(store.read("Start"), std::optional<QString>());
        ProgramSettings::writeBool(store, "Start", true);
        ProgramSettings::writeText(store, "Oblibeny", QString::fromUtf8("Žofie Nováková"));
        ProgramSettings::writePoradi(store, 3);
    }
    FileSettingsStore again(ini);
    const ProgramSettings s = ProgramSettings::read(again);
    QCOMPARE(s.Start, true);
    QCOMPARE(s.Oblibeny, QString::fromUtf8("Žofie Nováková"));
    QCOMPARE(ProgramSettings::readPoradi(again), 3);
    // The keys live in the section "Nastav".
    QSettings raw(ini, QSettings::IniFormat);
    // The value is stored as the word True, not as 1.
    QCOMPARE(raw.value("Nastav/Start").toString(), QString("True"));
}

void TestProgramSettings::everyKeyRoundTripsThroughTheRealStore()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("lomvida.ini");
    {
        // The INI file is filled through QSettings directly, with each key under section/name
        // holding the case's stored text.
        QSettings raw(ini, QSettings::IniFormat);
        for (const KeyCase& c : keyCases())
            raw.setValue(QStringLiteral("%1/%2").arg(c.group, c.key), QString::fromUtf8(c.stored));
        // Poradi also sits in Nastav but is kept outside the struct.
        raw.setValue("Nastav/Poradi", "7");
    }
    FileSettingsStore store(ini);
    const ProgramSettings read = ProgramSettings::read(store);
    for (const KeyCase& c : keyCases()) {
        // Each member must hold the stored value and differ from its default, so a key that is
        // never read fails here.
        QVERIFY2(c.member(read) == expectedForm(c), c.key);
        QVERIFY2(c.member(read) != c.member(ProgramSettings()), c.key);
    }
    QCOMPARE(ProgramSettings::readPoradi(store), 7);

    // Written back, every key lands under its own name with its stored form.
    const QString copy = dir.filePath("copy.ini");
    {
        FileSettingsStore written(copy);
        // write stores every in-memory key; the exact key comparison below shows that Poradi and
        // the window keys are not written by it.
        read.write(written);
    }
    QSettings raw(copy, QSettings::IniFormat);
    QStringList expectedKeys;
    for (const KeyCase& c : keyCases()) {
        const QString path = QStringLiteral("%1/%2").arg(c.group, c.key);
        expectedKeys.append(path);
        // The written text equals the stored text, so True stays True and colours stay decimal.
        QCOMPARE(raw.value(path).toString(), QString::fromUtf8(c.stored));
    }
    QStringList writtenKeys = raw.allKeys();
    writtenKeys.sort();
    expectedKeys.sort();
    QCOMPARE(writtenKeys, expectedKeys);

    // The table holds exactly these keys and Poradi: a key added to the table needs its case
    // here, and the section Nastav keeps its twenty keys.
    QStringList tableKeys;
    int nastav = 0;
    // Keys kept outside memory must be Poradi or one of the four window keys.
    for (const SettingKey& key : ProgramSettings::table()) {
        nastav += key.group == QLatin1String("Nastav");
        if (key.inMemory())
            tableKeys.append(key.group + QLatin1Char('/') + key.name);
        else
            QVERIFY2(
                QStringList({ "Poradi", "SirkaOkna", "VyskaOkna", "Maximalizovano", "Zvetseni" })
                    .contains(key.name),
                qPrintable(key.name));
    }
    tableKeys.sort();
    QCOMPARE(tableKeys, expectedKeys);
    // The nineteen in-memory keys of Nastav leave room for exactly one other key in that section.
    QCOMPARE(nastav, 20);
}

void TestProgramSettings::tableDefaultsAreTheMemberDefaults()
{
    MemorySettingsStore store;
    // An empty store reads as default-constructed settings, so the table's defaults agree with the
    // member defaults.
    QVERIFY(ProgramSettings::read(store) == ProgramSettings());
    // Every default is within its own range.
    for (const SettingKey& key : ProgramSettings::table()) {
        // Only the colour and number kinds carry a range.
        if (key.kind == SettingKind::Color || key.kind == SettingKind::Number) {
            QVERIFY(key.defaultValue >= key.minimum);
            QVERIFY(key.defaultValue <= key.maximum);
        }
    }
}

void TestProgramSettings::singleKeysByName()
{
    ProgramSettings s;
    // Bindings by key name reach the member of that name.
    *s.flag(u"Dekada") = true;
    QVERIFY(s.display.Dekada);
    *s.color(u"BarvaDovolena") = 0x123456;
    QCOMPARE(s.colors.BarvaDovolena, 0x123456u);
    QCOMPARE(s.flag(u"BarvaDovolena"), nullptr); // another kind
    QCOMPARE(s.color(u"Dekada"), nullptr);
    QCOMPARE(s.flag(u"Dekade"), nullptr); // misspelled

    MemorySettingsStore store;
    // Writing by key name stores just that one member, in its stored form.
    QVERIFY(s.write(store, u"Dekada"));
    QVERIFY(s.write(store, u"BarvaDovolena"));
    QCOMPARE(store.values.value("Dekada"), QString("True"));
    QCOMPARE(store.values.value("BarvaDovolena"), QString::number(0x123456));
    QCOMPARE(store.values.size(), 2);

    // Nothing is written under a name the table does not know, nor in another form.
    QVERIFY(!s.write(store, u"Dekade"));
    QVERIFY(!ProgramSettings::writeBool(store, u"StSvatek", true));
    QVERIFY(!ProgramSettings::writeBool(store, u"BarvaSobota", true));
    QVERIFY(!ProgramSettings::writeColor(store, u"Dekada", 1));
    QVERIFY(!ProgramSettings::writeColor(store, u"BarvaSobota", 0x1000000));
    QVERIFY(!ProgramSettings::writeText(store, u"Novinky", "x"));
    QCOMPARE(store.values.size(), 2);
}

void TestProgramSettings::changesAnnounceEachChangedKey()
{
    ProgramSettings current;
    SettingsChanges changes;
    // Records every emission of changed, whose first argument is the key name.
    QSignalSpy spy(&changes, &SettingsChanges::changed);
    ProgramSettings next = current;
    next.Oblibeny = "Adam";
    next.display.Dekada = true;
    // Indexing colors by DayColors::Vacation reaches the member stored as BarvaDovolena.
    next.colors[DayColors::Vacation] = 0x000001;
    // apply copies next into current and emits changed once for each key that differed.
    changes.apply(current, next);
    QVERIFY(current == next);
    QStringList keys;
    for (const QList<QVariant>& call : spy)
        keys.append(call.at(0).toString());
    // The keys arrive in this order, one emission each.
    QCOMPARE(keys, QStringList({ "Oblibeny", "Dekada", "BarvaDovolena" }));

    spy.clear();
    changes.apply(current, next); // nothing differs
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TestProgramSettings)
#include "tst_programsettings.moc"
