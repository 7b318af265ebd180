/*
 * Runs HTTP servers on the loopback for tests. RadicaleServer launches Radicale as a child process
 * with its own htpasswd file and storage folder, and waits for its log to announce the port. It
 * then reads stored calendars back straight from disk. ScriptedHttpServer is a QTcpServer that
 * parses each request from the raw socket bytes and records it. It answers with whatever the
 * test's answer callback returns, at once, in timed pieces or without end.
 */
#include "support/DavServers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <libical/ical.h>

namespace {
// Maps a status to the reason phrase of the status line; a status not listed still gets the phrase
// "Status", so a test may script any code.
QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 207:
        return "Multi-Status";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 412:
        return "Precondition Failed";
    case 415:
        return "Unsupported Media Type";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    case 507:
        return "Insufficient Storage";
    default:
        return "Status";
    }
}
}

RadicaleServer::RadicaleServer(const QMap<QString, QString>& users, bool syncToDisk)
{
    // Each line is login:password in plain text, which matches the plain encryption passed at
    // start.
    htpasswd_ = dir_.filePath(QStringLiteral("users"));
    QFile file(htpasswd_);
    if (file.open(QIODevice::WriteOnly)) {
        for (auto it = users.cbegin(); it != users.cend(); ++it)
            file.write((it.key() + QLatin1Char(':') + it.value() + QLatin1Char('\n')).toUtf8());
    }
    file.close();
    // Memory storage is used only when /dev/shm is writable; if its temporary folder cannot be
    // made, storage() falls back to the test's own folder.
    if (!syncToDisk && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        memoryStorage_
            = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/radicale-XXXXXX"));
    start();
}

RadicaleServer::~RadicaleServer()
{
    stop();
}

QString RadicaleServer::storage() const
{
    return (memoryStorage_ && memoryStorage_->isValid() ? memoryStorage_->path() : dir_.path())
        + QStringLiteral("/storage");
}

bool RadicaleServer::start()
{
    // Cleared first so that problem() is empty after a successful restart.
    problem_.clear();
    // Its log goes to a file, never to a pipe nobody may read while a test waits.
    const QString log = dir_.filePath(QStringLiteral("radicale.log"));
    process_ = std::make_unique<QProcess>();
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(log);
    // The first start lets the server take a free port itself, so servers of tests running
    // side by side never meet on one; a restart asks for the same port again.
    process_->start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-m"), QStringLiteral("radicale"), QStringLiteral("--config"), QString(),
            QStringLiteral("-H"), QStringLiteral("127.0.0.1:%1").arg(port_),
            QStringLiteral("--auth-type"), QStringLiteral("htpasswd"),
            QStringLiteral("--auth-htpasswd-filename"), htpasswd_,
            QStringLiteral("--auth-htpasswd-encryption"), QStringLiteral("plain"),
            QStringLiteral("--rights-type"), QStringLiteral("owner_only"),
            QStringLiteral("--storage-filesystem-folder"), storage(),
            QStringLiteral("--logging-level"), QStringLiteral("info") });
    // A failed launch, such as a missing python3, ends here with Qt's error text.
    if (!process_->waitForStarted(10000)) {
        problem_ = QStringLiteral("Radicale did not start: ") + process_->errorString();
        return false;
    }
    // Ready when this very process says so; a probe of the port could meet another server.
    static const QRegularExpression listening(
        QStringLiteral(R"(Listening on '\[?[0-9.]+\]?:(\d+)')"));
    const QDeadlineTimer deadline(60000);
    QByteArray said;
    while (!deadline.hasExpired()) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly))
            said = file.readAll();
        const QRegularExpressionMatch port = listening.match(QString::fromUtf8(said));
        if (port.hasMatch() && said.contains("Radicale server ready")) {
            port_ = port.captured(1).toInt();
            return true;
        }
        // The 20 ms wait also paces the polling; an exit before readiness reports the last 2000
        // bytes of the log.
        if (process_->state() != QProcess::Running || process_->waitForFinished(20)) {
            problem_
                = QStringLiteral("Radicale ended at start: ") + QString::fromUtf8(said.right(2000));
            return false;
        }
    }
    problem_ = QStringLiteral("Radicale was not ready within 60 s: ")
        + QString::fromUtf8(said.right(2000));
    return false;
}

bool RadicaleServer::restart()
{
    stop();
    return start();
}

void RadicaleServer::stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        // Gives the process ten seconds to end after terminate, then kills it.
        if (!process_->waitForFinished(10000)) {
            process_->kill();
            process_->waitForFinished(10000);
        }
    }
    // Dropping the process lets start() create a fresh QProcess, and a second stop() then does
    // nothing.
    process_.reset();
}

QUrl RadicaleServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
}

QMap<QString, QByteArray> RadicaleServer::files(const QString& collectionPath) const
{
    QMap<QString, QByteArray> out;
    const QString folder = storage() + QStringLiteral("/collection-root/") + collectionPath;
    // Takes only .ics files lying directly in the collection folder, not in subfolders, keyed by
    // file name.
    QDirIterator it(folder, { QStringLiteral("*.ics") }, QDir::Files);
    while (it.hasNext()) {
        it.next();
        QFile f(it.filePath());
        if (f.open(QIODevice::ReadOnly))
            out.insert(it.fileName(), f.readAll());
    }
    return out;
}

QMap<QString, QString> RadicaleServer::events(const QString& collectionPath) const
{
    QMap<QString, QString> out;
    for (const QByteArray& text : files(collectionPath)) {
        // A file that libical cannot parse is skipped rather than failing the whole read.
        icalcomponent* c = icalparser_parse_string(text.constData());
        if (c == nullptr)
            continue;
        // Every VEVENT in a file counts; when files share a UID, the one read last in file-name
        // order wins.
        for (icalcomponent* e = icalcomponent_get_first_component(c, ICAL_VEVENT_COMPONENT);
             e != nullptr; e = icalcomponent_get_next_component(c, ICAL_VEVENT_COMPONENT))
            out.insert(QString::fromUtf8(icalcomponent_get_uid(e)),
                QString::fromUtf8(icalcomponent_get_summary(e)));
        icalcomponent_free(c);
    }
    return out;
}

ScriptedHttpServer::ScriptedHttpServer()
{
    // Port 0 lets the system pick a free port, which url() reads back through serverPort().
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection, since one signal can stand for several of them.
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            // Deleting the socket on disconnect also deletes any piece timer parented to it.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl ScriptedHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void ScriptedHttpServer::serve(QTcpSocket* socket)
{
    // Bytes left from an earlier readyRead are kept in a socket property and joined with the new
    // ones, so a request split over several reads is parsed only once it is complete.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        // Splits lines at LF only; the trimming below drops each CR.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(
                    lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing Content-Length reads as 0, a request without a body. A head ending at offset
        // 40 with length 10 needs 54 buffered bytes before it is handled.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        if (buffer.size() < headEnd + 4 + length)
            break;
        request.body = buffer.mid(headEnd + 4, length);
        // Cuts the handled request from the buffer so the loop can parse the next pipelined one.
        buffer.remove(0, headEnd + 4 + length);
        // Records the request before answering, so silent requests are still counted.
        requests.append(request);
        // Without a callback, every request gets a default Answer: status 200 with an empty body.
        const Answer a = answer ? answer(request) : Answer {};
        if (a.silent)
            continue;
        QByteArray response
            = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
        // An endless answer carries no length, so the client can find its end only when the
        // connection closes.
        if (a.endless > 0)
            response += "Connection: close\r\n";
        else
            response += "Content-Length: "
                + QByteArray::number(a.announcedLength >= 0 ? a.announcedLength : a.body.size())
                + "\r\n";
        for (const auto& [name, value] : a.headers)
            response += name + ": " + value + "\r\n";
        response += "\r\n";
        if (a.pieceMs <= 0 && a.endless <= 0) {
            socket->write(response + a.body);
            continue;
        }
        socket->write(response);
        // The rest a piece at a time, for as long as the client listens.
        auto* pieces = new QTimer(socket);
        const qint64 total = a.body.size() + a.endless;
        auto sent = std::make_shared<qint64>(0);
        connect(pieces, &QTimer::timeout, socket, [this, socket, pieces, a, total, sent] {
            // Stops when the client is gone or all total bytes are out; an endless answer then
            // closes the connection to mark its end.
            if (socket->state() != QAbstractSocket::ConnectedState || *sent >= total) {
                pieces->stop();
                if (a.endless > 0)
                    socket->disconnectFromHost();
                return;
            }
            // Never more queued than the client took: a flood is only as fast as it reads.
            if (socket->bytesToWrite() > 4 * a.pieceBytes)
                return;
            // Sends body bytes first, then 'x' filler up to pieceBytes. With a 10-byte body,
            // pieceBytes 4 and endless 5 (total 15), the piece at sent 8 is 2 body bytes plus 2 x,
            // at 12 it is 3 x, and at 15 the timer stops.
            QByteArray piece = a.body.mid(*sent, a.pieceBytes);
            piece += QByteArray(
                std::min(a.pieceBytes - piece.size(), total - *sent - piece.size()), 'x');
            *sent += piece.size();
            piecesSent += piece.size();
            socket->write(piece);
        });
        pieces->start(a.pieceMs);
    }
    // Whatever is still incomplete waits here for the next readyRead.
    socket->setProperty("buffer", buffer);
}
