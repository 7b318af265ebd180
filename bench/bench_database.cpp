#include "store/Database.h"
#include "support/RawSqlite.h"

#include <QTemporaryDir>
#include <memory>
#include <vector>
#include <QtTest>

// The database at start and one durable change. The data folder is a temporary folder on the
// disk the tests use; run with -median 9 (or more) and read the medians.
class BenchDatabase : public QObject {
    Q_OBJECT

    // Every day of 2026 changed for `users` users ("Jan.da3" first), in one transaction.
    static void fill(const QString& path, int users)
    {
        RawSqlite raw(path);
        QVERIFY(raw.exec("BEGIN; INSERT INTO users(id, file) VALUES(1, 'Jan.da3'), (2, 'A.da3'),"
                         " (3, 'B.da3'), (4, 'C.da3'), (5, 'D.da3');"));
        const QByteArray insert = "WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d"
                                  " WHERE n < 364) INSERT INTO day_changes SELECT u.id,"
                                  " date('2026-01-01', '+' || n || ' days'), n % 5 + 1, 'výměna'"
                                  " FROM d, users u WHERE u.id <= "
            + QByteArray::number(users) + "; COMMIT;";
        QVERIFY2(raw.exec(insert.constData()), qPrintable(raw.error()));
    }

private slots:
    // Opening the database a start opens: a year of changes for each of five users. Includes
    // the checks (lstat, application id, quick_check) and the WAL settings.
    void openAtStart()
    {
        QTemporaryDir dir;
        {
            Database db;
            QVERIFY(db.open(dir.path()).isEmpty());
        }
        fill(dir.filePath("lomvida.db"), 5);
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
        {
            Database db;
            QVERIFY(db.open(dir.path()).isEmpty());
        }
        fill(dir.filePath("lomvida.db"), 1);
        Database db;
        QVERIFY(db.open(dir.path()).isEmpty());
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
