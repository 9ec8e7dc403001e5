#pragma once

#include "BridgeStatus.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <termios.h>

// One open terminal device driven the way the bridge API promises: raw 8-bit line, reads and
// writes that wait at most their configured timeout, queue counts, purge and modem lines.
//
// Timeouts are in milliseconds; 0 means "do not wait": a read then returns at once with what
// is already there. A read or write that runs out of time still succeeds with fewer bytes.
// A hung-up line (unplugged adapter, simulator gone) makes every call fail with FT_IO_ERROR.
//
// Received bytes are taken off the terminal into a buffer of the port's own whenever the
// receive queue, the status or a read is asked for: the terminal itself holds only 4 095 unread
// bytes and then stops the sender, which would cut every longer reply. The receive queue is that
// buffer plus what the terminal still holds; reads serve the buffer first; purging the receive
// side empties both.
class TtyPort {
public:
    // Beyond this the port stops taking bytes in and the terminal holds the sender back, so a
    // line that never falls silent cannot grow the buffer without end.
    static constexpr qsizetype receiveBufferLimit = 1 << 20;

    TtyPort() = default;
    ~TtyPort();
    TtyPort(const TtyPort &) = delete;
    TtyPort &operator=(const TtyPort &) = delete;

    FT_STATUS open(const QString &path);
    void close();
    int fd() const { return fd_; }

    FT_STATUS setBaudRate(uint32_t bitsPerSecond);
    FT_STATUS setDataCharacteristics(uint8_t wordLength, uint8_t stopBits, uint8_t parity);
    FT_STATUS setFlowControl(uint16_t mode, uint8_t xon, uint8_t xoff);
    void setTimeouts(uint32_t readMs, uint32_t writeMs);
    FT_STATUS setLatencyTimer(uint8_t millisecs);

    FT_STATUS read(void *buffer, uint32_t bytesToRead, uint32_t *bytesRead);
    FT_STATUS write(const void *buffer, uint32_t bytesToWrite, uint32_t *bytesWritten);
    FT_STATUS receiveQueue(uint32_t *bytes);
    FT_STATUS sendQueue(uint32_t *bytes);
    FT_STATUS purge(uint32_t mask);
    FT_STATUS reset();

    FT_STATUS modemStatus(uint32_t *status);
    FT_STATUS changeModemLines(int lineBits, bool raise);
    // Event word: 0x1 when bytes are waiting, 0x2 when a modem line changed since the last call.
    FT_STATUS eventWord(uint32_t *word);

private:
    FT_STATUS hungUp() const;
    FT_STATUS applySettings(const termios &settings);
    // Moves what the terminal holds into received_, up to receiveBufferLimit. Needs receiveMutex_.
    FT_STATUS takeInLocked();
    void clearReceived();

    int fd_ = -1;
    QString path_;
    termios saved_{};
    bool savedValid_ = false;
    std::atomic<uint32_t> readTimeoutMs_{0};
    std::atomic<uint32_t> writeTimeoutMs_{0};
    std::atomic<uint32_t> lastModemStatus_{0};
    // The event thread asks for the status while the user-interface thread reads.
    std::mutex receiveMutex_;
    QByteArray received_;
};
