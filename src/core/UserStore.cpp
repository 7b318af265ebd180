#include "core/UserStore.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <QFileInfo>

namespace {
const QString userSuffix = QStringLiteral(".da3");

// Blanks only, as the fixed-width fields are padded with blanks.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// The file name without its four-character extension.
QString nameOfFile(const QString& fileName)
{
    return fileName.left(fileName.size() - 4);
}

}

UserStore::UserStore(QString dataFolder)
    : dataFolder_(std::move(dataFolder))
{
}

QString UserStore::pathFor(const QString& name) const
{
    return dataFolder_ + QLatin1Char('/') + trimBlanks(name) + userSuffix;
}

QString UserStore::padName(const QString& name)
{
    return name.left(NameWidth).leftJustified(NameWidth, u' ');
}

void UserStore::ListUsers()
{
    // One listing instead of count-then-collect: the same names, and no mismatch
    // if the folder changes between two passes.
    const QStringList files = Files::list(dataFolder_, userSuffix);
    UserNames.clear();
    for (const QString& file : files)
        UserNames.append(padName(nameOfFile(file)));
    if (UserNames.isEmpty())
        UserNames.append(padName(QStringLiteral("První uživatel")));
    UserCount = int(UserNames.size());
    if (UserCount > 1)
        SortUserNames(1, UserCount);
    UserFilePath = pathFor(UserNames.first());
}

void UserStore::SortUserNames(int lo, int hi)
{
    // Quicksort with the middle entry as pivot, positions from 1.
    if (lo < 1 || hi > UserNames.size() || lo >= hi)
        return;
    const QString pivot = UserNames.at((lo + hi) / 2 - 1);
    int i = lo;
    int j = hi;
    do {
        while (compareNames(UserNames.at(i - 1), pivot) < 0)
            ++i;
        while (compareNames(UserNames.at(j - 1), pivot) > 0)
            --j;
        if (i <= j) {
            if (i < j)
                UserNames.swapItemsAt(i - 1, j - 1);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j)
        SortUserNames(lo, j);
    if (i < hi)
        SortUserNames(i, hi);
}

bool UserStore::LoadUser(bool createMissing)
{
    if (UserFilePath.isEmpty())
        return false;
    // A user seen for the first time gets an empty file: a never-saved record.
    bool ok = createMissing ? Files::ensureExists(UserFilePath) : Files::exists(UserFilePath);
    bool readOk = false;
    // Only record 1: bytes past it are ignored, and a huge file must not fill the memory.
    const QByteArray bytes = Files::read(UserFilePath, &readOk, UserRecord::Size);
    record = decodeUserRecord(bytes);
    CycleLength = CycleLengthOf(record);
    return ok && readOk;
}

bool UserStore::SaveUser()
{
    record.Initialized = -1;
    if (UserFilePath.isEmpty())
        return false;
    // The old file stays until the new bytes are safely written; then one rename replaces it.
    return Files::writeReplacing(UserFilePath, encodeUserRecord(record));
}

bool UserStore::createUserFile(const QString& name, bool copy)
{
    const QString trimmed = trimBlanks(name);
    if (!userNameProblem(trimmed).isEmpty())
        return false;
    const QString path = pathFor(trimmed);
    // A copy keeps the record's Initialized: a never-saved user's copy loads with defaults too.
    const bool written
        = copy ? Files::writeReplacing(path, encodeUserRecord(record)) : Files::ensureExists(path);
    if (!written)
        return false;
    UserNames = UserNames.mid(0, UserCount);
    UserNames.append(padName(trimmed));
    UserCount = int(UserNames.size());
    SortUserNames(1, UserCount);
    return true;
}

bool UserStore::renameUserFile(const QString& oldName, const QString& newName)
{
    const QString oldTrimmed = trimBlanks(oldName);
    const QString newTrimmed = trimBlanks(newName);
    if (!userNameProblem(newTrimmed).isEmpty() || !userNameProblem(oldTrimmed).isEmpty())
        return false;
    if (!Files::rename(pathFor(oldTrimmed), pathFor(newTrimmed)))
        return false;
    UserFilePath = pathFor(newTrimmed);
    const int position = positionOf(oldTrimmed);
    if (position >= 0)
        UserNames[position] = padName(newTrimmed);
    SortUserNames(1, UserCount);
    return true;
}

bool UserStore::deleteCurrentUserFile()
{
    if (UserFilePath.isEmpty())
        return false;
    if (!Files::remove(UserFilePath) && Files::exists(UserFilePath))
        return false;
    const int position = positionOf(QFileInfo(UserFilePath).completeBaseName());
    UserFilePath.clear();
    const bool othersLeft = UserCount > 1;
    if (position >= 0 && position < UserNames.size())
        UserNames.removeAt(position);
    UserCount = std::max(0, UserCount - 1);
    if (othersLeft)
        ListUsers();
    return true;
}

int UserStore::positionOf(const QString& name) const
{
    const QString wanted = trimBlanks(name);
    const int count = std::min<int>(UserCount, int(UserNames.size()));
    for (int i = 0; i < count; ++i) {
        if (trimBlanks(UserNames.at(i)) == wanted)
            return i;
    }
    return -1;
}

bool UserStore::userFileExists(const QString& name) const
{
    const QString trimmed = trimBlanks(name);
    // An empty name is no user, even if a file ".da3" happens to exist.
    if (!userNameProblem(trimmed).isEmpty())
        return false;
    return QFileInfo(pathFor(trimmed)).isFile();
}

QString userNameProblem(const QString& trimmedName)
{
    if (trimmedName.trimmed().isEmpty())
        return QStringLiteral("Není zadáno žádné jméno.");
    if (trimmedName == QLatin1String(".") || trimmedName == QLatin1String(".."))
        return QStringLiteral("Takové jméno nelze použít jako název souboru.");
    for (const QChar c : trimmedName) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("Jméno nesmí obsahovat řídicí znaky.");
    }
    // Also the characters Windows forbids, so the Data folder can move between systems.
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : trimmedName) {
        if (forbidden.contains(c))
            return QStringLiteral("Jméno nesmí obsahovat znaky \\ / : * ? \" < > |.");
    }
    return {};
}
