#include "store/Database.h"

#include <QTemporaryDir>
#include <memory>
#include <vector>
#include <QtTest>

// The database at start and one durable change. The data folder is a temporary folder on the
// disk the tests use; run with -median 9 (or more) and read the medians.
class BenchDatabase : public QObject {
    Q_OBJECT

private slots:
    // Opening the database a start opens: a year of changes for each of five users. Includes
    // the checks (lstat, application id, quick_check) and the WAL settings.
    void openAtStart()
    {
        QTemporaryDir dir;
        {
            Database db;
            QVERIFY(db.open(dir.path()).isEmpty());
            for (int user = 0; user < 5; ++user) {
                for (int d = 0; d < 365; d += 2)
                    QVERIFY(db.setDayChange(QStringLiteral("Uživatel %1.da3").arg(user),
                        { QDate(2026, 1, 1).addDays(d), d % 5 + 1, QStringLiteral("výměna") }));
            }
        }
        // Closed after the measurement: closing checkpoints the WAL, which a start does not wait for.
        std::vector<std::unique_ptr<Database>> opened;
        QBENCHMARK
        {
            opened.push_back(std::make_unique<Database>());
            const QString message = opened.back()->open(dir.path());
            QVERIFY(message.isEmpty() && opened.back()->isWritable());
        }
        opened.clear();
    }

    // The changes of one user's shown year, as the calendar reads them at a year switch.
    void readYear()
    {
        QTemporaryDir dir;
        Database db;
        QVERIFY(db.open(dir.path()).isEmpty());
        for (int d = 0; d < 365; ++d)
            QVERIFY(db.setDayChange(QStringLiteral("Jan.da3"),
                { QDate(2026, 1, 1).addDays(d), d % 5 + 1, QStringLiteral("výměna") }));
        qsizetype count = 0;
        QBENCHMARK
        {
            count = db.dayChanges(QStringLiteral("Jan.da3"), QDate(2026, 1, 1), QDate(2026, 12, 31)).size();
        }
        QCOMPARE(count, 365);
    }

    // One day change committed durably (one transaction, WAL with synchronous=FULL).
    void commitOneChange()
    {
        QTemporaryDir dir;
        Database db;
        QVERIFY(db.open(dir.path()).isEmpty());
        int n = 0;
        QBENCHMARK
        {
            ++n;
            QVERIFY(db.setDayChange(QStringLiteral("Jan.da3"),
                { QDate(2026, 1, 1).addDays(n % 365), n % 5 + 1, QStringLiteral("výměna") }));
        }
    }
};

QTEST_GUILESS_MAIN(BenchDatabase)
#include "bench_database.moc"
