#pragma once

#include "core/UserRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The small database of users: one file per user in the data folder, the sorted
// name list and the one current record.
class UserStore {
public:
    static constexpr int NameWidth = 30;

    explicit UserStore(QString dataFolder = {});

    QString dataFolder() const { return dataFolder_; }
    void setDataFolder(const QString& folder) { dataFolder_ = folder; }

    // Data folder + "/" + trimmed name + ".da3".
    QString pathFor(const QString& name) const;
    // The file of the entry at position (from 0).
    QString filePathAt(int position) const;

    // Entries are 30-character texts padded with blanks; position p (from 0) is entry p+1.
    QStringList UserNames;
    // The file of each entry as the folder spells it ("Foo.DA3", " Eva.da3"), kept in the
    // order of UserNames: every entry opens its own file. A name longer than 30 characters
    // opens the file of its cut name.
    QStringList UserFiles;
    int UserCount = 0;
    QString UserFilePath;
    UserRecord record;
    int CycleLength = 0;

    void ListUsers();
    void SortUserNames(int lo, int hi); // 1-based, inclusive
    static QString padName(const QString& name);

    // Reads UserFilePath into `record` (a missing file is created empty unless
    // createMissing is false) and recomputes CycleLength. Defaults and year checks are
    // the session's.
    bool LoadUser(bool createMissing = true);
    // Sets Initialized = -1 and replaces the file safely (Files::writeReplacing).
    bool SaveUser();
    // What UserFilePath held when this program last read or wrote it; none when missing.
    std::optional<QByteArray> LoadedBytes;
    // Another program changed, removed or made the file since (a file that cannot be read
    // now counts as unchanged: its save fails on its own).
    enum class FileState { Unchanged, Changed, Vanished };
    FileState fileState() const;

    // The store side of the user dialogs; false when the file operation failed.
    bool createUserFile(const QString& name, bool copy);
    bool renameUserFile(const QString& oldName, const QString& newName);
    // The file a rename of oldName moves: the current user's own file when it is that user.
    QString renameSource(const QString& oldName);
    bool deleteCurrentUserFile();

    // Position (from 0) of the first entry whose trimmed text equals name, or -1.
    int positionOf(const QString& name) const;
    bool userFileExists(const QString& name) const;

private:
    // Position of the entry whose file is path, or -1.
    int positionOfFile(const QString& path) const;
    int renamePosition(const QString& oldTrimmed);
    void alignFiles();
    QString dataFolder_;
};

// Why a user name cannot be used as a file name, or empty when it can.
QString userNameProblem(const QString& trimmedName);
// A name as the store compares it: blanks (only) cut at both ends, as the fixed-width
// fields are padded with blanks.
QString trimBlanks(const QString& text);
