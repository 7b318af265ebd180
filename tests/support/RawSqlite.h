#pragma once

// A plain sqlite3 connection for tests: builds fixtures (older schemas, another program's
// file) and looks at what the store wrote, independently of the store's own code.
// Tests that include this link SQLite::SQLite3.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

class RawSqlite {
public:
    explicit RawSqlite(const QString& path, bool readOnly = false)
    {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~RawSqlite() { sqlite3_close(db_); }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

    // Runs a script of fixed statements; false (and error()) when one fails.
    bool exec(const char* sql)
    {
        return db_ != nullptr && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    QString error() const { return db_ != nullptr ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString(); }

    // Each row of a query as its columns joined by '|'.
    QStringList rows(const char* sql)
    {
        QStringList result;
        sqlite3_stmt* stmt = nullptr;
        if (db_ == nullptr || sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
            return { QStringLiteral("error: ") + error() };
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                columns.append(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                    sqlite3_column_bytes(stmt, i)));
            result.append(columns.join(QLatin1Char('|')));
        }
        sqlite3_finalize(stmt);
        return result;
    }
    QString value(const char* sql)
    {
        const QStringList r = rows(sql);
        return r.isEmpty() ? QString() : r.first();
    }

private:
    sqlite3* db_ = nullptr;
};
