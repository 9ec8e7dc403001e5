/*
 * Implements the bridge's port calls on a Linux terminal. open() makes the terminal raw and
 * non-blocking at 9600 and saves the old settings for close() to restore. Each setter re-reads the
 * current termios, changes only its own fields and writes the result back. Reads first move bytes
 * from the terminal into received_, which is guarded by receiveMutex_ and capped at
 * receiveBufferLimit, then poll until the count is met or the read timeout ends; writes loop the
 * same way against the write timeout. Most calls first run a zero-wait poll that turns a hang-up
 * into FT_IO_ERROR.
 */
#include "TtyPort.h"

#include "TtyCustomBaud.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Only exact rates have a B-constant. Anything else, 0 included, maps to B0, which sends
// setBaudRate to the custom-rate route: 14400 gives B0 and then setCustomBaudRate.
speed_t standardSpeed(uint32_t bitsPerSecond) {
    switch (bitsPerSecond) {
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return B0;
    }
}

// Truncates to whole milliseconds and clamps a passed deadline to 0, which callers take as the
// signal to stop. For example, 2.7 ms left gives 2.
int millisLeft(SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// Maps kernel line flags onto the bridge's status bits: CTS 0x10, DSR 0x20, RI 0x40, CD 0x80. CTS
// with CD gives 0x90; all other lines are ignored.
uint32_t bridgeModemBits(int lines) {
    uint32_t status = 0;
    if (lines & TIOCM_CTS)
        status |= 0x10;
    if (lines & TIOCM_DSR)
        status |= 0x20;
    if (lines & TIOCM_RI)
        status |= 0x40;
    if (lines & TIOCM_CD)
        status |= 0x80;
    return status;
}

// Pseudo-terminals have no modem lines; their ioctls answer ENOTTY or EINVAL.
bool noModemLines(int error) {
    return error == ENOTTY || error == EINVAL;
}

} // namespace

TtyPort::~TtyPort() {
    close();
}

FT_STATUS TtyPort::open(const QString &path) {
    // A second open on an open port fails and leaves the first descriptor untouched.
    if (fd_ >= 0)
        return FT_DEVICE_NOT_OPENED;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return statusFromErrno(errno);
    ::ioctl(fd, TIOCEXCL); // tolerated where the terminal refuses it
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        const int error = errno;
        ::close(fd);
        // tcgetattr answers ENOTTY when the path is not a terminal. The descriptor is closed
        // before returning, so a failed open keeps nothing.
        return error == ENOTTY ? FT_DEVICE_NOT_OPENED : statusFromErrno(error);
    }
    // fd_ must be set before applySettings, which writes through it.
    fd_ = fd;
    path_ = path;
    saved_ = settings;
    savedValid_ = true;
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    // VMIN and VTIME at 0 make read() return at once with whatever is there; all waiting is done
    // by poll.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ::cfsetspeed(&settings, B9600);
    const FT_STATUS status = applySettings(settings);
    // close() restores the saved settings and resets fd_ to -1, which is why the modem query below
    // also checks status.
    if (status != FT_OK)
        close();
    int lines = 0;
    if (status == FT_OK && ::ioctl(fd_, TIOCMGET, &lines) == 0)
        lastModemStatus_ = bridgeModemBits(lines);
    return status;
}

void TtyPort::close() {
    if (fd_ < 0)
        return;
    // The original terminal settings go back before the descriptor is closed.
    if (savedValid_)
        ::tcsetattr(fd_, TCSANOW, &saved_);
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    savedValid_ = false;
    // Empties the buffer, so a later open never serves bytes from the previous session.
    clearReceived();
}

// The caller must hold receiveMutex_. It reads in chunks of up to 4096 bytes but never past
// receiveBufferLimit; for example, with 100 bytes of room left, it asks for 100. Anything more
// stays in the kernel's queue. If an error ends the loop, the bytes already appended stay in
// received_.
FT_STATUS TtyPort::takeInLocked() {
    char chunk[4096];
    while (received_.size() < receiveBufferLimit) {
        const size_t room =
            size_t(std::min<qsizetype>(receiveBufferLimit - received_.size(), qsizetype(sizeof chunk)));
        const ssize_t got = ::read(fd_, chunk, room);
        if (got > 0) {
            received_.append(chunk, qsizetype(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // A raw terminal with nothing to give answers 0 or EAGAIN.
        if (got < 0 && errno != EAGAIN)
            return statusFromErrno(errno);
        break;
    }
    return FT_OK;
}

void TtyPort::clearReceived() {
    std::lock_guard<std::mutex> lock(receiveMutex_);
    received_.clear();
}

// Only inspects the descriptor, never waits. Callers rely on FT_OK converting to false in their if
// (FT_STATUS status = ...) checks.
FT_STATUS TtyPort::hungUp() const {
    if (fd_ < 0)
        return FT_INVALID_HANDLE;
    pollfd probe{fd_, POLLIN, 0};
    if (::poll(&probe, 1, 0) < 0)
        return statusFromErrno(errno);
    return (probe.revents & (POLLHUP | POLLERR | POLLNVAL)) ? FT_IO_ERROR : FT_OK;
}

FT_STATUS TtyPort::applySettings(const termios &settings) {
    if (::tcsetattr(fd_, TCSANOW, &settings) != 0)
        return statusFromErrno(errno);
    return FT_OK;
}

FT_STATUS TtyPort::setBaudRate(uint32_t bitsPerSecond) {
    if (FT_STATUS status = hungUp())
        return status;
    const speed_t speed = standardSpeed(bitsPerSecond);
    if (speed == B0) {
        if (bitsPerSecond == 0)
            return FT_INVALID_BAUD_RATE;
        // Every failure of the custom route is reported as an invalid rate, and its errno is
        // dropped.
        return setCustomBaudRate(fd_, bitsPerSecond) == 0 ? FT_OK : FT_INVALID_BAUD_RATE;
    }
    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0)
        return statusFromErrno(errno);
    ::cfsetspeed(&settings, speed);
    return applySettings(settings);
}

FT_STATUS TtyPort::setDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity) {
    // Accepts word length 7 or 8 and stop bits 0 (one bit) or 2. Parity codes are 0 none, 1 odd, 2
    // even, 3 mark and 4 space, as the switch below sets them.
    if ((wordLength != 7 && wordLength != 8) || (stopBits != 0 && stopBits != 2) || parity > 4)
        return FT_INVALID_PARAMETER;
    if (FT_STATUS status = hungUp())
        return status;
    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0)
        return statusFromErrno(errno);
    // All framing bits are cleared first, so an earlier choice such as mark parity cannot linger.
    settings.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
    settings.c_cflag |= wordLength == 7 ? CS7 : CS8;
    if (stopBits == 2)
        settings.c_cflag |= CSTOPB;
    switch (parity) {
    case 1:
        settings.c_cflag |= PARENB | PARODD;
        break;
    case 2:
        settings.c_cflag |= PARENB;
        break;
    case 3:
        settings.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case 4:
        settings.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    return applySettings(settings);
}

FT_STATUS TtyPort::setFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff) {
    // The four accepted modes are none, 0x0100 (RTS/CTS), 0x0200 (DTR/DSR) and 0x0400 (XON/XOFF).
    // Any other value is rejected before the terminal is touched.
    if (mode != 0x0000 && mode != 0x0100 && mode != 0x0200 && mode != 0x0400)
        return FT_INVALID_PARAMETER;
    if (FT_STATUS status = hungUp())
        return status;
    termios settings{};
    if (::tcgetattr(fd_, &settings) != 0)
        return statusFromErrno(errno);
    // Both handshakes are cleared first, so switching modes drops the old one.
    settings.c_cflag &= ~CRTSCTS;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (mode == 0x0100)
        settings.c_cflag |= CRTSCTS;
    if (mode == 0x0400) {
        settings.c_iflag |= IXON | IXOFF;
        settings.c_cc[VSTART] = xon;
        settings.c_cc[VSTOP] = xoff;
    }
    // DTR/DSR handshake has no terminal setting on Linux; it is accepted and the line runs free.
    return applySettings(settings);
}

void TtyPort::setTimeouts(uint32_t readMs, uint32_t writeMs) {
    // Each read or write loads its timeout once at entry, so a change applies from the next call
    // on.
    readTimeoutMs_ = readMs;
    writeTimeoutMs_ = writeMs;
}

FT_STATUS TtyPort::setLatencyTimer(uint8_t millisecs) {
    if (FT_STATUS status = hungUp())
        return status;
    // Only adapters of the kernel's FTDI driver offer the timer; on other lines it is accepted.
    const QString name = QFileInfo(path_).fileName();
    // Built from the terminal's file name: "/dev/ttyUSB0" gives
    // /sys/class/tty/ttyUSB0/device/latency_timer.
    QFile timer(QStringLiteral("/sys/class/tty/%1/device/latency_timer").arg(name));
    if (!timer.exists())
        return FT_OK;
    if (!timer.open(QIODevice::WriteOnly))
        return FT_IO_ERROR;
    // The value is written as decimal text, so 16 becomes "16".
    return timer.write(QByteArray::number(millisecs)) > 0 ? FT_OK : FT_IO_ERROR;
}

FT_STATUS TtyPort::read(void *buffer, uint32_t bytesToRead, uint32_t *bytesRead) {
    *bytesRead = 0;
    if (fd_ < 0)
        return FT_INVALID_HANDLE;
    auto *bytes = static_cast<unsigned char *>(buffer);
    // The deadline is fixed at entry, and each wait uses only what remains of it. A timeout of 0
    // makes one pass with a zero-wait poll.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(readTimeoutMs_.load());
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(receiveMutex_);
            const FT_STATUS status = takeInLocked();
            // Serves the smaller of what is still wanted and what is buffered. For example, if 10
            // are wanted and 4 are buffered, this pass copies 4 and the loop then waits for 6
            // more.
            const auto served = uint32_t(std::min<qsizetype>(bytesToRead - *bytesRead, received_.size()));
            std::memcpy(bytes + *bytesRead, received_.constData(), served);
            received_.remove(0, served);
            *bytesRead += served;
            // Bytes taken in before an error are still copied and counted before the error is
            // returned.
            if (status != FT_OK)
                return status;
        }
        if (*bytesRead >= bytesToRead)
            break;
        // Nothing more there now: wait for more or for the end.
        const int wait = millisLeft(deadline);
        pollfd ready{fd_, POLLIN, 0};
        // An interrupted poll just starts another pass, with the remaining wait computed again.
        if (::poll(&ready, 1, wait) < 0 && errno != EINTR)
            return statusFromErrno(errno);
        // The terminal was just emptied, so a hang-up now means nothing more will come.
        if (ready.revents & (POLLHUP | POLLERR | POLLNVAL))
            return FT_IO_ERROR;
        // Running out of time is not an error: the call returns FT_OK and the caller compares
        // bytesRead with bytesToRead.
        if (wait == 0)
            break;
    }
    return FT_OK;
}

FT_STATUS TtyPort::write(const void *buffer, uint32_t bytesToWrite, uint32_t *bytesWritten) {
    *bytesWritten = 0;
    if (FT_STATUS status = hungUp())
        return status;
    const auto *bytes = static_cast<const unsigned char *>(buffer);
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(writeTimeoutMs_.load());
    while (*bytesWritten < bytesToWrite) {
        // A partial write advances the offset and tries again. EAGAIN, or a zero return, means the
        // kernel buffer is full, so the loop waits for room until the deadline. On timeout it
        // returns FT_OK with a short count.
        const ssize_t put = ::write(fd_, bytes + *bytesWritten, bytesToWrite - *bytesWritten);
        if (put > 0) {
            *bytesWritten += uint32_t(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno != EAGAIN)
            return statusFromErrno(errno);
        const int wait = millisLeft(deadline);
        if (wait == 0)
            break;
        pollfd ready{fd_, POLLOUT, 0};
        if (::poll(&ready, 1, wait) < 0 && errno != EINTR)
            return statusFromErrno(errno);
        if (ready.revents & (POLLHUP | POLLERR | POLLNVAL))
            return FT_IO_ERROR;
    }
    return FT_OK;
}

FT_STATUS TtyPort::receiveQueue(uint32_t *bytes) {
    *bytes = 0;
    if (fd_ < 0)
        return FT_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(receiveMutex_);
    // The take-in runs under the lock first, so the buffer and the kernel's count below never
    // cover the same bytes.
    const FT_STATUS taken = takeInLocked();
    // After a hang-up the call fails, but the bytes taken in before it can still be read, so
    // they are counted all the same.
    if (FT_STATUS hang = hungUp()) {
        *bytes = uint32_t(received_.size());
        return hang;
    }
    if (taken != FT_OK) {
        *bytes = uint32_t(received_.size());
        return taken;
    }
    // Bytes beyond the buffer's limit wait in the terminal and count too.
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0)
        return statusFromErrno(errno);
    *bytes = uint32_t(received_.size()) + uint32_t(count);
    return FT_OK;
}

FT_STATUS TtyPort::sendQueue(uint32_t *bytes) {
    *bytes = 0;
    if (FT_STATUS status = hungUp())
        return status;
    int count = 0;
    // TIOCOUTQ counts bytes written but not yet sent on the line.
    if (::ioctl(fd_, TIOCOUTQ, &count) != 0)
        return statusFromErrno(errno);
    *bytes = uint32_t(count);
    return FT_OK;
}

// Directions are named from the host's side: mask 1 empties what was received and not read,
// mask 2 drops what was written and not yet sent.
FT_STATUS TtyPort::purge(uint32_t mask) {
    int selector = 0;
    // Only masks 1 to 3 are accepted; 0 or any higher bit is rejected before the hang-up check.
    switch (mask) {
    case 1:
        selector = TCIFLUSH;
        break;
    case 2:
        selector = TCOFLUSH;
        break;
    case 3:
        selector = TCIOFLUSH;
        break;
    default:
        return FT_INVALID_PARAMETER;
    }
    if (FT_STATUS status = hungUp())
        return status;
    // TCIFLUSH reaches only the kernel's queue, so bytes already moved into received_ are dropped
    // here as well.
    if (mask & 1)
        clearReceived();
    return ::tcflush(fd_, selector) == 0 ? FT_OK : statusFromErrno(errno);
}

FT_STATUS TtyPort::reset() {
    if (FT_STATUS status = hungUp())
        return status;
    // Drops buffered and queued data in both directions; the line settings stay as they are.
    clearReceived();
    return ::tcflush(fd_, TCIOFLUSH) == 0 ? FT_OK : statusFromErrno(errno);
}

FT_STATUS TtyPort::modemStatus(uint32_t *status) {
    *status = 0;
    if (FT_STATUS hang = hungUp())
        return hang;
    int lines = 0;
    if (::ioctl(fd_, TIOCMGET, &lines) != 0)
        return noModemLines(errno) ? FT_OK : statusFromErrno(errno);
    *status = bridgeModemBits(lines);
    return FT_OK;
}

FT_STATUS TtyPort::changeModemLines(int lineBits, bool raise) {
    if (FT_STATUS status = hungUp())
        return status;
    // lineBits is a TIOCM_ mask. raise sets those lines and otherwise clears them; lines not in
    // the mask keep their state.
    if (::ioctl(fd_, raise ? TIOCMBIS : TIOCMBIC, &lineBits) != 0)
        return noModemLines(errno) ? FT_OK : statusFromErrno(errno);
    return FT_OK;
}

FT_STATUS TtyPort::eventWord(uint32_t *word) {
    *word = 0;
    uint32_t waiting = 0;
    if (FT_STATUS status = receiveQueue(&waiting))
        return status;
    uint32_t lines = 0;
    if (FT_STATUS status = modemStatus(&lines))
        return status;
    if (waiting > 0)
        *word |= 0x1;
    // exchange stores the new status, so each change is flagged once. If the last status was 0x10
    // and DSR rises to 0x30, this call sets 0x2 and the next call with 0x30 does not.
    if (lastModemStatus_.exchange(lines) != lines)
        *word |= 0x2;
    return FT_OK;
}
