#include "core/ProgramSettings.h"
#include "platform/SettingsStore.h"
#include "support/TestPlatform.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void missingKeysGiveDefaults();
    void storedValuesAreRead_data();
    void storedValuesAreRead();
    void malformedValuesGiveDefaults_data();
    void malformedValuesGiveDefaults();
    void writtenForms();
    void poradi_data();
    void poradi();
    void survivesInIniFile();
};

void TestProgramSettings::missingKeysGiveDefaults()
{
    MemorySettingsStore store;
    const ProgramSettings s = ProgramSettings::read(store);
    QCOMPARE(s.Start, false);
    QCOMPARE(s.StartOblibeneho, false);
    QCOMPARE(s.StSvatky, false);
    QCOMPARE(s.Oblibeny, QString());
    QCOMPARE(s.AutoStart, false);
    QCOMPARE(s.DnesniDen, true);
    QCOMPARE(s.BarevnyTyden, true);
    QCOMPARE(s.Dekada, false);
    QCOMPARE(s.Novinky, true);
    QCOMPARE(s.ZobrazeniDekady, true);
    QCOMPARE(s.PocitatDovolenou, true);
    QCOMPARE(s.ZobrazitNep, false);
    QCOMPARE(s.UkazatPravidelneTerminy, false);
    QCOMPARE(s.BarvaSobota, 65280u);
    QCOMPARE(s.BarvaNedele, 65280u);
    QCOMPARE(s.BarvaStSvatek, 255u);
    QCOMPARE(s.BarvaAktTyden, 0xFFFF80u);
    QCOMPARE(s.BarvaDovolena, 0xC0C000u);
    QCOMPARE(s.BarvaPravTermin, 0xFF00FFu);
    QCOMPARE(ProgramSettings::readPoradi(store), 0);
    QVERIFY(store.writes.isEmpty()); // reading never writes
}

void TestProgramSettings::storedValuesAreRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected"); // the value in memory as text
    QTest::newRow("Start True") << "Start"
                                << "True"
                                << "1";
    QTest::newRow("Novinky False") << "Novinky"
                                   << "False"
                                   << "0";
    QTest::newRow("DnesniDen false, other case") << "DnesniDen"
                                                 << "false"
                                                 << "0";
    QTest::newRow("Dekada as number -1") << "Dekada"
                                         << "-1"
                                         << "1";
    QTest::newRow("ZobrazeniDekady as number 0") << "ZobrazeniDekady"
                                                 << "0"
                                                 << "0";
    QTest::newRow("Oblibeny with blanks kept")
        << "Oblibeny" << QString::fromUtf8(" Jiří ") << QString::fromUtf8(" Jiří ");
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
QString memoryValue(const ProgramSettings& s, const QString& key)
{
    if (key == "Start")
        return QString::number(s.Start);
    if (key == "Novinky")
        return QString::number(s.Novinky);
    if (key == "DnesniDen")
        return QString::number(s.DnesniDen);
    if (key == "Dekada")
        return QString::number(s.Dekada);
    if (key == "ZobrazeniDekady")
        return QString::number(s.ZobrazeniDekady);
    if (key == "Oblibeny")
        return s.Oblibeny;
    if (key == "BarvaSobota")
        return QString::number(s.BarvaSobota);
    if (key == "BarvaNedele")
        return QString::number(s.BarvaNedele);
    if (key == "BarvaStSvatek")
        return QString::number(s.BarvaStSvatek);
    if (key == "BarvaPravTermin")
        return QString::number(s.BarvaPravTermin);
    if (key == "BarvaAktTyden")
        return QString::number(s.BarvaAktTyden);
    if (key == "PocitatDovolenou")
        return QString::number(s.PocitatDovolenou);
    if (key == "AutoStart")
        return QString::number(s.AutoStart);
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
    QCOMPARE(memoryValue(ProgramSettings::read(store), key), expected);
}

void TestProgramSettings::malformedValuesGiveDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Boolean word") << "PocitatDovolenou"
                                  << "ano";
    QTest::newRow("Boolean empty") << "Novinky"
                                   << "";
    QTest::newRow("Boolean yes") << "AutoStart"
                                 << "yes";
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
    QCOMPARE(memoryValue(ProgramSettings::read(store), key), memoryValue(ProgramSettings(), key));
}

void TestProgramSettings::writtenForms()
{
    MemorySettingsStore store;
    ProgramSettings::writeBool(store, "Start", true);
    ProgramSettings::writeBool(store, "Dekada", false);
    ProgramSettings::writeColor(store, "BarvaSobota", 0x00FF00);
    ProgramSettings::writeColor(store, "BarvaDovolena", 0xC0C000);
    ProgramSettings::writeText(store, "Oblibeny", QString::fromUtf8("Čeněk"));
    ProgramSettings::writePoradi(store, -1);
    QCOMPARE(store.values.value("Start"), QString("True"));
    QCOMPARE(store.values.value("Dekada"), QString("False"));
    QCOMPARE(store.values.value("BarvaSobota"), QString("65280"));
    QCOMPARE(store.values.value("BarvaDovolena"), QString("12632064"));
    QCOMPARE(store.values.value("Oblibeny"), QString::fromUtf8("Čeněk"));
    QCOMPARE(store.values.value("Poradi"), QString("-1"));

    // What is written reads back as itself.
    const ProgramSettings s = ProgramSettings::read(store);
    QCOMPARE(s.Start, true);
    QCOMPARE(s.Dekada, false);
    QCOMPARE(s.BarvaDovolena, 0xC0C000u);
    QCOMPARE(ProgramSettings::readPoradi(store), -1);
}

void TestProgramSettings::poradi_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("position");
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

void TestProgramSettings::survivesInIniFile()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("lomvida.ini");
    {
        QtSettingsStore store(ini);
        QCOMPARE(store.read("Start"), std::optional<QString>());
        ProgramSettings::writeBool(store, "Start", true);
        ProgramSettings::writeText(store, "Oblibeny", QString::fromUtf8("Žofie Nováková"));
        ProgramSettings::writePoradi(store, 3);
    }
    QtSettingsStore again(ini);
    const ProgramSettings s = ProgramSettings::read(again);
    QCOMPARE(s.Start, true);
    QCOMPARE(s.Oblibeny, QString::fromUtf8("Žofie Nováková"));
    QCOMPARE(ProgramSettings::readPoradi(again), 3);
    // The keys live in the section "Nastav".
    QSettings raw(ini, QSettings::IniFormat);
    QCOMPARE(raw.value("Nastav/Start").toString(), QString("True"));
}

QTEST_MAIN(TestProgramSettings)
#include "tst_programsettings.moc"
