#pragma once

#include <QProcess>
#include <QString>
#include <optional>
#include <sys/types.h>

// A user of the machine other than the one running the tests, to start the program as
// (tests/app/test-users.sh makes kx-test-anna and kx-test-boris when the tests run as root).
class OtherUser {
public:
    // The user of that name, when it exists and the tests may act as it (they run as root).
    static std::optional<OtherUser> find(const QString &name);

    QString name() const { return name_; }
    uid_t uid() const { return uid_; }

    // Makes `process` start as this user, in a mount namespace of its own whose /tmp is empty but
    // for a /tmp/firebird of another user's with mode 0770, as the Firebird server package or an
    // earlier user leaves it. Nothing the process needs may lie under /tmp.
    void startsWithForeignFirebirdFolder(QProcess &process) const;
    // Gives `path` (and what is in it) to this user.
    bool own(const QString &path) const;

private:
    QString name_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};
