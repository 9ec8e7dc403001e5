/*
 * Simulates a KX device on a pseudo-terminal. start opens the master side, opens and holds the
 * slave side in raw mode, registers the slave's path as a virtual bridge and only then starts the
 * serving thread. That thread polls the master, cuts incoming bytes into commands and answers each
 * through send, which writes in 16-byte chunks paced like a 115 200-baud line and can pause or
 * drop the line at a chosen byte. closeLine is the teardown for a failed start, for stop once the
 * thread is joined, and for the disconnect faults, and it sets finished.
 */
#include "KxSimulator.h"

#include "SimReplies.h"
#include "VirtualBridgeDirectory.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// 10 bits per byte on a 115 200-baud line.
constexpr double secondsPerByte = 10.0 / 115200.0;
// Bytes per write; at 115 200 baud a full chunk accounts for about 1.4 ms of pacing.
constexpr int chunkSize = 16;
// Longest wait of each poll, so serve, and send when the line is full, notice stopping_ within
// about 50 ms.
constexpr int pollMs = 50;

QByteArray defaultSerial() {
    // The pid modulo one million, padded to six digits: pid 4321 gives "PP004321".
    return "PP" + QByteArray::number(::getpid() % 1000000).rightJustified(6, '0');
}

} // namespace

KxSimulator::KxSimulator(SimOptions options)
    : options_(std::move(options)) {
    if (options_.serial.isEmpty())
        options_.serial = defaultSerial();
}

KxSimulator::~KxSimulator() {
    stop();
}

bool KxSimulator::start(QString *error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        *error =
            QStringLiteral("cannot open a pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        // closeLine copes with descriptors still at -1 and an empty registration, so it serves as
        // cleanup at any step of start.
        closeLine();
        return false;
    }
    ttyPath_ = QString::fromLocal8Bit(::ptsname(master_));
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave_ < 0 || ::tcgetattr(slave_, &raw) != 0) {
        *error = QStringLiteral("cannot open %1").arg(ttyPath_);
        closeLine();
        return false;
    }
    // Without raw mode the line would translate CR and keep its queue counts at 0.
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // The master was made non-blocking just above, so a full line makes send wait in poll, where
    // it still notices stopping_, instead of blocking in write.
    registrationFile_ =
        VirtualBridgeDirectory::registerBridge(options_.serial, options_.description, ttyPath_);
    if (registrationFile_.isEmpty()) {
        *error = QStringLiteral("cannot register the bridge in %1").arg(VirtualBridgeDirectory::path());
        closeLine();
        return false;
    }
    // Started last, so the thread never sees a half-built line and any earlier failure leaves no
    // thread for stop to join.
    thread_ = std::thread([this] { serve(); });
    return true;
}

void KxSimulator::stop() {
    // Set before the join so the loops in serve and send end within one poll period.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    // Only after the join, so the serving thread cannot be writing to descriptors being closed.
    closeLine();
}

void KxSimulator::waitUntilTakenIn() {
    using namespace std::chrono;
    // Like a cable pulled after the bytes already sent reached the computer: the program has
    // taken them off the line when the line has held nothing unread for two looks in a row.
    int emptyLooks = 0;
    for (int look = 0; look < 2000 && emptyLooks < 2 && !stopping_; ++look) {
        int unread = 0;
        if (::ioctl(slave_, FIONREAD, &unread) != 0)
            return;
        // Any unread byte resets the count; the loop also gives up after 2000 looks or when
        // stopping.
        emptyLooks = unread == 0 ? emptyLooks + 1 : 0;
        std::this_thread::sleep_for(milliseconds(5));
    }
}

void KxSimulator::closeLine() {
    VirtualBridgeDirectory::unregisterBridge(registrationFile_);
    registrationFile_.clear();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
    // Set on every close, including that of a start that failed.
    finished_ = true;
}

bool KxSimulator::sendRaw(const QByteArray &bytes) {
    return ::write(master_, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

void KxSimulator::serve() {
    QByteArray pending;
    while (!stopping_ && master_ >= 0) {
        pollfd ready{master_, POLLIN, 0};
        // Timeout and error alike just loop back to check stopping_.
        if (::poll(&ready, 1, pollMs) <= 0)
            continue;
        char buffer[256];
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got <= 0)
            continue; // nobody has the line open at the moment
        pending.append(buffer, int(got));
        // Commands: "I\r", "L\r", "M" + index byte + "\r". Anything else is skipped byte by byte.
        while (!pending.isEmpty()) {
            const char first = pending.at(0);
            const int length = first == 'M' ? 3 : 2;
            if ((first != 'I' && first != 'L' && first != 'M')) {
                pending.remove(0, 1);
                continue;
            }
            // A recognised letter whose command is not yet complete waits for the next read.
            if (pending.size() < length)
                break;
            if (pending.at(length - 1) != '\r') {
                pending.remove(0, 1);
                continue;
            }
            const QByteArray command = pending.left(length);
            pending.remove(0, length);
            answer(command);
            // A disconnect fault closes the line from inside answer; master_ must not be used
            // after that.
            if (master_ < 0)
                return;
        }
    }
}

void KxSimulator::answer(const QByteArray &command) {
    ++answered_;
    // Silent still counts the command as answered and its reply as finished, with length 0.
    if (options_.fault == SimFault::Silent) {
        lastReplySize_ = 0;
        ++finishedReplies_;
        return;
    }
    switch (command.at(0)) {
    case 'I': {
        QByteArray reply =
            SimReplies::identification(options_.serial.mid(2), options_.firmware, options_.kindCharacter);
        if (options_.fault == SimFault::ShortIdentification)
            reply.truncate(16);
        if (options_.fault == SimFault::WrongIdentification)
            reply.replace(3, 2, "kx");
        send(reply);
        break;
    }
    case 'L': {
        const QByteArray reply = objectList();
        // The pause and the disconnect both fall at half the list's length, rounded down.
        const int middle = reply.size() / 2;
        send(reply, options_.fault == SimFault::PauseInReply ? middle : -1,
             options_.fault == SimFault::Disconnect ? middle : -1);
        break;
    }
    case 'M': {
        ++resultsAsked_;
        // Only the second results command is cut, and only if its reply is longer than
        // disconnectAt; earlier and later ones go out whole.
        const bool cut = options_.fault == SimFault::DisconnectInResults && resultsAsked_ == 2;
        send(results(uint8_t(command.at(1))), -1, cut ? options_.disconnectAt : -1);
        break;
    }
    default:
        break;
    }
    // Counted after send returns, whether or not the reply went out whole.
    ++finishedReplies_;
}

QByteArray KxSimulator::objectList() const {
    QByteArray reply;
    for (const SimObject &object : options_.data.objects)
        reply += SimReplies::objectRecord(object);
    // The list is the concatenated object records closed by '*'.
    if (options_.fault != SimFault::ListWithoutEnd)
        reply += '*';
    if (options_.fault == SimFault::ListTrailingBytes)
        reply += '\r';
    return reply;
}

QByteArray KxSimulator::results(uint8_t index) const {
    // Records the device should never send: month 0, day 0, seconds field 31, hour 24, 29 Feb 2021.
    static const char impossible[][9] = {{1, 0, 0, char(0x00), char(0x28), 0, 0, 1, 0},
                                         {2, 0, 0, char(0x20), char(0x28), 0, 0, 1, 0},
                                         {3, 0, 0, char(0x21), char(0x28), char(0x1F), 0, 1, 0},
                                         {4, 0, 0, char(0x21), char(0x28), 0, char(0xC0), 1, 0},
                                         {5, 0, 0, char(0x5D), char(0x2C), 0, 0, 1, 0}};
    QByteArray reply;
    for (const SimObject &object : options_.data.objects) {
        // Only the first object with the requested index answers; an unknown index yields an empty
        // reply.
        if (object.index != index)
            continue;
        int badRecord = 0;
        for (const SimResult &result : object.results) {
            reply += SimReplies::resultRecord(result);
            if (options_.fault == SimFault::BadRecords) {
                // After every real record one of the five records above, taken in turn.
                reply += QByteArray(impossible[badRecord % 5], 9);
                ++badRecord;
            }
        }
        // Thirteen 0xFF bytes close the reply.
        if (options_.fault == SimFault::BadRecords)
            reply += QByteArray(9, char(0xFF)) + QByteArray(4, char(0xFF));
        break;
    }
    return reply;
}

bool KxSimulator::send(const QByteArray &reply, int pauseAt, int disconnectAt) {
    using namespace std::chrono;
    // due is when the line would have finished the bytes sent so far; sleeping until it holds the
    // average rate to the line's speed even when a write or a sleep runs late.
    auto due = steady_clock::now();
    int sent = 0;
    while (sent < reply.size() && !stopping_) {
        // Checked before each write; the chunk caps below make sent land exactly on this position,
        // and lastReplySize_ then reports the bytes that went out.
        if (sent == disconnectAt) {
            lastReplySize_ = sent;
            waitUntilTakenIn();
            closeLine();
            return false;
        }
        if (sent == pauseAt) {
            std::this_thread::sleep_for(milliseconds(options_.pauseMs));
            // Restarting the schedule after the pause keeps the following bytes from going out in
            // a burst to catch up.
            due = steady_clock::now();
        }
        int chunk = qMin(chunkSize, int(reply.size()) - sent);
        // With a 100-byte reply and pauseAt 50 the chunks are 16, 16, 16 and 2, then the pause,
        // then 16, 16, 16 and 2.
        if (pauseAt > sent)
            chunk = qMin(chunk, pauseAt - sent);
        if (disconnectAt > sent)
            chunk = qMin(chunk, disconnectAt - sent);
        const ssize_t put = ::write(master_, reply.constData() + sent, size_t(chunk));
        // EAGAIN means the line's buffer is full: wait up to one poll period for room and retry
        // the same bytes; any other error abandons the reply.
        if (put < 0) {
            if (errno != EAGAIN && errno != EINTR)
                return false;
            pollfd writable{master_, POLLOUT, 0};
            ::poll(&writable, 1, pollMs);
            continue;
        }
        sent += int(put);
        if (options_.paced) {
            due += duration_cast<steady_clock::duration>(duration<double>(double(put) * secondsPerByte));
            std::this_thread::sleep_until(due);
        }
    }
    lastReplySize_ = sent;
    // False when stopping cut the reply short.
    return sent == reply.size();
}
