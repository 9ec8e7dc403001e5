#pragma once

#include <QString>

// What a writer gives back: success, or failure with a text the window can show.
struct WriteResult {
    bool ok = true;
    QString error;

    static WriteResult success() { return WriteResult(); }
    static WriteResult failure(const QString &error) { return WriteResult{false, error}; }
    explicit operator bool() const { return ok; }
};
