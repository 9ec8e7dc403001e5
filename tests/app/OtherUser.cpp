/*
 * Lets a test run a child process as another local account. find returns that account only when
 * running as root. startsWithForeignFirebirdFolder makes the child, before exec, take a private
 * /tmp whose firebird folder belongs to nobody's account, and then drop to the account. own hands
 * a file tree to that account beforehand.
 */
#include "OtherUser.h"

#include <QDirIterator>
#include <QFile>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<OtherUser> OtherUser::find(const QString &name) {
    // Only root can later switch a child to this account, so without root no account is returned.
    if (::geteuid() != 0)
        return std::nullopt;
    const struct passwd *entry = ::getpwnam(name.toLocal8Bit().constData());
    if (!entry)
        return std::nullopt;
    OtherUser user;
    user.name_ = name;
    user.uid_ = entry->pw_uid;
    user.gid_ = entry->pw_gid;
    return user;
}

void OtherUser::startsWithForeignFirebirdFolder(QProcess &process) const {
    const uid_t uid = uid_;
    const gid_t gid = gid_;
    const struct passwd *nobody = ::getpwnam("nobody");
    const uid_t foreignOwner = nobody ? nobody->pw_uid : 65534;
    const gid_t foreignGroup = nobody ? nobody->pw_gid : 65534;
    // Runs in the child between fork and exec: system calls only.
    process.setChildProcessModifier([=] {
        // A private mount namespace with its own tmpfs on /tmp keeps the folder made below out of
        // the parent's /tmp.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
            ::_exit(121);
        if (::mkdir("/tmp/firebird", 0770) != 0 ||
            ::chown("/tmp/firebird", foreignOwner, foreignGroup) != 0 || ::chmod("/tmp/firebird", 0770) != 0)
            ::_exit(122);
        // The groups and gid are set before the uid, because once setuid succeeds the child can no
        // longer change them. Exit codes 121 to 123 tell which stage failed.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(123);
    });
}

bool OtherUser::own(const QString &path) const {
    if (::chown(QFile::encodeName(path).constData(), uid_, gid_) != 0)
        return false;
    // lchown changes symbolic links themselves rather than their targets. The walk stops at the
    // first failure, and entries changed before it stay changed.
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (::lchown(QFile::encodeName(it.next()).constData(), uid_, gid_) != 0)
            return false;
    return true;
}
