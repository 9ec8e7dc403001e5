#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// One restore point: a copy of the database file in the backups folder, with a description
// file of the same name beside it (".json") saying when and why it was made and what it held.
struct RestorePoint {
    enum class Reason {
        Import,        // before an import from the device named in `device`
        Manual,        // the user asked for one
        BeforeRestore, // the database as it was before a restore to the point made at `restoredPoint`
    };

    QString file; // the copy's full path
    QDateTime created;
    Reason reason = Reason::Manual;
    QString device;
    QDateTime restoredPoint;
    qint64 animals = 0;
    qint64 results = 0;
    qint64 size = 0;
    QByteArray checksum; // hex
    // The description file is missing or unreadable: the copy cannot be checked or restored.
    bool unreadable = false;

    QString descriptionFile() const;
    static QString descriptionFileOf(const QString &copyFile);

    QByteArray toJson() const;
    // Nothing when the text is not a description this program wrote.
    static std::optional<RestorePoint> fromJson(const QByteArray &json, const QString &copyFile);
};
