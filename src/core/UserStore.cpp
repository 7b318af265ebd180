#include "core/UserStore.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <QFileInfo>

#include <algorithm>

namespace {
const QString userSuffix = QStringLiteral(".da3");

// Nothing a reader can see: blanks, zero-width and other format characters, lone marks and
// the fillers that are drawn empty.
bool isInvisible(QChar c)
{
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return true;
    default:
        break;
    }
    const char16_t u = c.unicode();
    return c.isSpace() || u == 0x115F || u == 0x1160 || u == 0x3164 || u == 0xFFA0 || u == 0x2800;
}

bool isReservedDeviceName(const QString& name)
{
    // The part before the first point, as Windows reads "CON.txt" and "con .da3".
    QString base = name.section(QLatin1Char('.'), 0, 0);
    while (base.endsWith(u' '))
        base.chop(1);
    base = base.toUpper();
    static const QStringList plain { QStringLiteral("CON"), QStringLiteral("PRN"),
        QStringLiteral("AUX"), QStringLiteral("NUL") };
    if (plain.contains(base))
        return true;
    return base.size() == 4
        && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
        && base.at(3) >= u'1' && base.at(3) <= u'9';
}

QString fileNameFor(const QString& name)
{
    return trimBlanks(name) + userSuffix;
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
    return dataFolder_ + QLatin1Char('/') + fileNameFor(name);
}

QString UserStore::filePathAt(int position) const
{
    if (position < 0 || position >= UserNames.size())
        return {};
    if (UserFiles.size() == UserNames.size())
        return dataFolder_ + QLatin1Char('/') + UserFiles.at(position);
    return pathFor(UserNames.at(position));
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
    UserFiles.clear();
    for (const QString& file : files) {
        const QString name = nameOfFile(file);
        UserNames.append(padName(name));
        UserFiles.append(name.size() <= NameWidth ? file : fileNameFor(name.left(NameWidth)));
    }
    if (UserNames.isEmpty()) {
        UserNames.append(padName(QStringLiteral("První uživatel")));
        UserFiles.append(fileNameFor(UserNames.first()));
    }
    UserCount = int(UserNames.size());
    if (UserCount > 1)
        SortUserNames(1, UserCount);
    UserFilePath = filePathAt(0);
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
            if (i < j) {
                UserNames.swapItemsAt(i - 1, j - 1);
                if (UserFiles.size() == UserNames.size())
                    UserFiles.swapItemsAt(i - 1, j - 1);
            }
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
    LoadedBytes.reset();
    if (Files::exists(UserFilePath))
        LoadedBytes = readOk ? bytes : QByteArray();
    record = decodeUserRecord(bytes);
    CycleLength = CycleLengthOf(record);
    return ok && readOk;
}

UserStore::FileState UserStore::fileState() const
{
    if (UserFilePath.isEmpty())
        return FileState::Unchanged;
    if (!Files::exists(UserFilePath))
        return LoadedBytes ? FileState::Vanished : FileState::Unchanged;
    bool readOk = false;
    const QByteArray bytes = Files::read(UserFilePath, &readOk, UserRecord::Size);
    if (!readOk)
        return FileState::Unchanged;
    return LoadedBytes && bytes == *LoadedBytes ? FileState::Unchanged : FileState::Changed;
}

bool UserStore::SaveUser()
{
    record.Initialized = -1;
    if (UserFilePath.isEmpty())
        return false;
    // The old file stays until the new bytes are safely written; then one rename replaces it.
    const QByteArray bytes = encodeUserRecord(record);
    if (!Files::writeReplacing(UserFilePath, bytes))
        return false;
    LoadedBytes = bytes.left(UserRecord::Size);
    return true;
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
    alignFiles();
    UserNames = UserNames.mid(0, UserCount);
    UserFiles = UserFiles.mid(0, UserCount);
    UserNames.append(padName(trimmed));
    UserFiles.append(fileNameFor(trimmed));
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
    const int position = renamePosition(oldTrimmed);
    const QString from = position >= 0 ? filePathAt(position) : pathFor(oldTrimmed);
    if (!Files::rename(from, pathFor(newTrimmed)))
        return false;
    UserFilePath = pathFor(newTrimmed);
    if (position >= 0) {
        UserNames[position] = padName(newTrimmed);
        UserFiles[position] = fileNameFor(newTrimmed);
    }
    SortUserNames(1, UserCount);
    return true;
}

int UserStore::renamePosition(const QString& oldTrimmed)
{
    alignFiles();
    // The current user's own file, whatever the letter case of its extension.
    int position = positionOfFile(UserFilePath);
    if (position < 0 || trimBlanks(UserNames.at(position)) != oldTrimmed)
        position = positionOf(oldTrimmed);
    return position;
}

QString UserStore::renameSource(const QString& oldName)
{
    const QString oldTrimmed = trimBlanks(oldName);
    const int position = renamePosition(oldTrimmed);
    return position >= 0 ? filePathAt(position) : pathFor(oldTrimmed);
}

bool UserStore::deleteCurrentUserFile()
{
    if (UserFilePath.isEmpty())
        return false;
    if (!Files::remove(UserFilePath) && Files::exists(UserFilePath))
        return false;
    alignFiles();
    int position = positionOfFile(UserFilePath);
    if (position < 0)
        position = positionOf(QFileInfo(UserFilePath).completeBaseName());
    UserFilePath.clear();
    const bool othersLeft = UserCount > 1;
    if (position >= 0 && position < UserNames.size()) {
        UserNames.removeAt(position);
        UserFiles.removeAt(position);
    }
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

int UserStore::positionOfFile(const QString& path) const
{
    if (path.isEmpty() || UserFiles.size() != UserNames.size())
        return -1;
    const int count = std::min<int>(UserCount, int(UserNames.size()));
    for (int i = 0; i < count; ++i) {
        if (filePathAt(i) == path)
            return i;
    }
    return -1;
}

void UserStore::alignFiles()
{
    // Names set without their files (by hand): each opens the file of its trimmed name.
    if (UserFiles.size() == UserNames.size())
        return;
    UserFiles.clear();
    for (const QString& name : std::as_const(UserNames))
        UserFiles.append(fileNameFor(name));
}

bool UserStore::userFileExists(const QString& name) const
{
    const QString trimmed = trimBlanks(name);
    // An empty name is no user, even if a file ".da3" happens to exist.
    if (!userNameProblem(trimmed).isEmpty())
        return false;
    if (QFileInfo(pathFor(trimmed)).isFile())
        return true;
    // "Foo.DA3" is the user Foo too.
    const QStringList files = Files::list(dataFolder_, userSuffix);
    return std::any_of(files.cbegin(), files.cend(), [&](const QString& file) {
        return nameOfFile(file) == trimmed && QFileInfo(dataFolder_ + u'/' + file).isFile();
    });
}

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
    // Controls that turn the direction of text make the list show something else than the
    // name of the file.
    for (const QChar c : trimmedName) {
        const char16_t u = c.unicode();
        if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            return QStringLiteral("Jméno nesmí obsahovat znaky, které mění směr textu.");
    }
    if (std::all_of(trimmedName.begin(), trimmedName.end(), isInvisible))
        return QStringLiteral("Jméno musí obsahovat alespoň jeden viditelný znak.");
    // Windows keeps these names for devices, also with an extension and in any letter case.
    if (isReservedDeviceName(trimmedName))
        return QStringLiteral("Jména CON, PRN, AUX, NUL, COM1 až COM9 a LPT1 až LPT9 jsou "
                              "vyhrazena pro zařízení a nelze je použít jako název souboru.");
    return {};
}
