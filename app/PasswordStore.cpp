/*
 * Keeps one remembered server password in a two-line text file: the target line (connection string
 * and user), then the percent-encoded password. load returns a password only for the same target
 * it was saved for. save writes a sibling .new file and renames it over the old one, so a reader
 * sees either the old file or the new one whole.
 */
#include "PasswordStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString targetLine(const DatabaseTarget &target) {
    return "target=" + target.connectionString() + ' ' + target.user;
}

// Loops because write may store fewer bytes than asked; a zero or an error stops it with false.
bool writeAll(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

PasswordStore::PasswordStore(QString file)
    : file_(std::move(file)) {}

QString PasswordStore::besideSettings(const QString &settingsFile) {
    return QFileInfo(settingsFile).dir().filePath("KorvaKX.pass");
}

std::optional<QString> PasswordStore::load(const DatabaseTarget &target) const {
    struct stat st {};
    // Refused unless the file exists, belongs to the running user and grants no group or other
    // bits; for example, mode 0644 leaves 0044 under the 077 mask.
    if (::stat(QFile::encodeName(file_).constData(), &st) != 0 || (st.st_mode & 077) != 0 ||
        st.st_uid != ::getuid())
        return std::nullopt;
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // Needs at least two lines; a first line written for another connection or user gives nothing.
    if (lines.size() < 2 || lines[0] != targetLine(target) || !lines[1].startsWith("password="))
        return std::nullopt;
    // Percent-encoded, so any character of a password survives the line format.
    return QUrl::fromPercentEncoding(lines[1].mid(9).toLatin1());
}

bool PasswordStore::save(const DatabaseTarget &target, const QString &password) const {
    QDir().mkpath(QFileInfo(file_).absolutePath());
    const QByteArray temporary = QFile::encodeName(file_ + ".new");
    // Created with mode 0600 from the start, so the password is never readable by others.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray content =
        (targetLine(target) + "\npassword=").toUtf8() + QUrl::toPercentEncoding(password) + '\n';
    // fchmod sets 0600 even on a leftover .new file, whose old mode open keeps because the mode
    // applies only on creation; fsync makes the content durable before the rename.
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    ::close(fd);
    // On any failure the temporary file is removed and the old file stays as it was.
    if (!written || ::rename(temporary.constData(), QFile::encodeName(file_).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

void PasswordStore::forget() const {
    QFile::remove(file_);
}
