#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The few fields of a database file's first page that a restore point needs: whether the file
// is a database of the engine's on-disk structure, its page size and its backup lock state.
struct DatabaseHeader {
    enum class BackupState { Normal, Locked, Merging };

    static constexpr int minimumSize = 44;

    int pageSize = 0;
    int odsMajor = 0;
    BackupState backupState = BackupState::Normal;

    // Reads the header from the first bytes of a file; nothing when they are not the header
    // page of a database this engine opens.
    static std::optional<DatabaseHeader> parse(const char *data, qsizetype size);
    static std::optional<DatabaseHeader> read(const QString &file);

    // A copy made while the database was locked for backup carries the lock in its header;
    // this clears it in the copy's first bytes, as the engine's own fix-up of such a copy does.
    // Returns false when the bytes are not a header in that state.
    static bool clearBackupLock(char *data, qsizetype size);
};
