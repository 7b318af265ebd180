#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

// A Radicale CalDAV server on the loopback for one test: its own port, users and folder,
// stopped by its PID when the object goes (also when the test fails).
class RadicaleServer {
public:
    // users: login -> password (htpasswd, plain). Without syncToDisk (the default) the server
    // keeps its calendars in memory (/dev/shm), where its sync of each write costs nothing: on
    // a disk busy with a build each of those syncs waits, and a test of a few seconds took
    // minutes. The publishing bench measures both.
    explicit RadicaleServer(const QMap<QString, QString>& users, bool syncToDisk = false);
    ~RadicaleServer();
    RadicaleServer(const RadicaleServer&) = delete;
    RadicaleServer& operator=(const RadicaleServer&) = delete;

    // Empty when the server runs; else why it did not start.
    QString problem() const { return problem_; }
    QUrl url(const QString& path = QStringLiteral("/")) const;
    int port() const { return port_; }
    // Starts it again on the same port with the same data.
    bool restart();
    void stop();

    // The events (UID -> SUMMARY) stored in a collection, read from the server's folder.
    QMap<QString, QString> events(const QString& collectionPath) const;
    // The files of a collection with their bytes.
    QMap<QString, QByteArray> files(const QString& collectionPath) const;

private:
    bool start();
    QString storage() const;

    QTemporaryDir dir_;
    QString htpasswd_;
    std::unique_ptr<QTemporaryDir> memoryStorage_;
    int port_ = 0;
    std::unique_ptr<QProcess> process_;
    QString problem_;
};

// A tiny HTTP server of the test's own for answers Radicale cannot give: every request is
// recorded and answered by `answer` (status, extra headers, body), or never answered.
class ScriptedHttpServer : public QTcpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };
    struct Answer {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool silent = false; // no answer at all (a timeout)
        // Sent a piece at a time, pieceBytes every pieceMs: a server that trickles or floods.
        int pieceMs = 0;
        qint64 pieceBytes = 1;
        // Filler after the body, without a Content-Length (the answer ends when the connection
        // does): an answer without end.
        qint64 endless = 0;
        qint64 announcedLength = -1; // a Content-Length other than the body's
    };

    ScriptedHttpServer();
    QUrl url(const QString& path = QStringLiteral("/")) const;

    std::function<Answer(const Request&)> answer;
    QList<Request> requests;
    qint64 piecesSent = 0; // bytes of answers sent piece by piece

private:
    void serve(QTcpSocket* socket);
};
