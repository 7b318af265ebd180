/*
 * Finds and loads the program's optional modules as shared libraries, and caches the outcome of
 * each name for the rest of the run. folder picks the directory from an environment variable or
 * from a path next to the executable. open builds the library path, calls the exported entry
 * function and checks the returned header's size and version against what the caller expects. Both
 * successes and failures are kept in static maps under one mutex, so later calls with the same
 * name never touch the disk again.
 */
#include "platform/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <cstdio>
#include <cstring>

QString Modules::folder()
{
    const QString fromEnvironment = qEnvironmentVariable("LOMVIDA_MODULE_PATH");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // cleanPath normalises the joined path, folding any ".." segments against the executable's
    // folder.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
        + QStringLiteral(LOMVIDA_MODULES_FROM_BIN));
}

const ModuleHeader* Modules::open(const char* name, quint32 tableSize, QString* error)
{
    static QMutex mutex;
    static QHash<QByteArray, const ModuleHeader*> opened;
    static QHash<QByteArray, QString> failed;
    // The lock covers lookup, loading and insertion, so two threads asking for one name load it
    // once.
    const QMutexLocker lock(&mutex);
    const QByteArray key(name);
    if (const auto found = opened.constFind(key); found != opened.constEnd())
        return found.value();
    // A module that could not be opened is not tried again: its reason went out once.
    if (const auto found = failed.constFind(key); found != failed.constEnd()) {
        if (error != nullptr)
            *error = found.value();
        return nullptr;
    }

    const QString path = folder() + QStringLiteral("/lomvida-") + QString::fromLatin1(name)
        + QStringLiteral(".so");
    // Never unloaded: its code stays in use until the end.
    QLibrary library(path);
    using Entry = const ModuleHeader* (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve("lomvidaModule"));
    // A library that loads but lacks the symbol gives a null header and is reported with
    // QLibrary's error string.
    const ModuleHeader* header = entry != nullptr ? entry() : nullptr;
    QString problem;
    if (header == nullptr)
        problem
            = QStringLiteral("Část programu %1 nelze načíst: %2").arg(path, library.errorString());
    else if (header->size != tableSize || std::strcmp(header->version, moduleVersion) != 0)
        problem = QStringLiteral("Část programu %1 patří k jiné verzi programu (%2).")
                      .arg(path, QString::fromLatin1(header->version));
    if (problem.isEmpty()) {
        opened.insert(key, header);
        return header;
    }
    std::fprintf(stderr, "Lomvida: %s\n", problem.toLocal8Bit().constData());
    std::fflush(stderr);
    failed.insert(key, problem);
    if (error != nullptr)
        *error = problem;
    return nullptr;
}
