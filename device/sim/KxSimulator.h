#pragma once

#include "SimData.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <thread>

// Ways the simulated device misbehaves.
enum class SimFault {
    None,
    Silent,              // never answers
    ShortIdentification, // identification of 16 bytes
    WrongIdentification, // identification starting "PP kx"
    ListWithoutEnd,      // object list without the closing "*"
    ListTrailingBytes,   // object list with a CR after the "*"
    BadRecords,          // impossible dates and times and 0xFF garbage among the results
    PauseInReply,        // the object list stops for pauseMs halfway through
    Disconnect,          // the line goes away halfway through the object list
    DisconnectInResults, // the line goes away disconnectAt bytes into the second object's results
};

struct SimOptions {
    QByteArray serial; // bridge serial, "PP" + digits; empty = "PP" + six digits of the pid
    QByteArray description = "KX device (simulated)";
    char kindCharacter = '1';
    QByteArray firmware = "1.15";
    SimData data;
    SimFault fault = SimFault::None;
    int pauseMs = 800;
    int disconnectAt = 192;
    bool paced = true; // send like a 115 200-baud line
};

// A KX device on a pseudo-terminal, registered as a virtual bridge while it runs. It answers
// "I"+CR, "L"+CR and "M"+index+CR from its own thread.
class KxSimulator {
public:
    explicit KxSimulator(SimOptions options);
    ~KxSimulator();
    KxSimulator(const KxSimulator &) = delete;
    KxSimulator &operator=(const KxSimulator &) = delete;

    bool start(QString *error);
    // Stops answering, closes the line and removes the registration.
    void stop();

    QByteArray serial() const { return options_.serial; }
    QString ttyPath() const { return ttyPath_; }
    QString registrationFile() const { return registrationFile_; }
    // True once the line has gone away (stop, or the disconnect fault).
    bool finished() const { return finished_; }
    int commandsAnswered() const { return answered_; }
    // Replies sent to the end, and the length of the last of them: a test can tell from these
    // when everything asked for is on the line.
    int repliesFinished() const { return finishedReplies_; }
    qsizetype lastReplySize() const { return lastReplySize_; }
    // Bytes sent on the line by the next write, for tests that need traffic without a command.
    bool sendRaw(const QByteArray &bytes);

private:
    void serve();
    void answer(const QByteArray &command);
    QByteArray objectList() const;
    QByteArray results(uint8_t index) const;
    // Sends reply paced like the line; pauseAt/disconnectAt are byte positions or -1.
    bool send(const QByteArray &reply, int pauseAt = -1, int disconnectAt = -1);
    // Waits until the program has read what was sent so far (at most about ten seconds).
    void waitUntilTakenIn();
    void closeLine();

    SimOptions options_;
    int master_ = -1;
    int slave_ = -1; // held open so the line does not hang up between users
    QString ttyPath_;
    QString registrationFile_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> answered_{0};
    std::atomic<int> finishedReplies_{0};
    std::atomic<qsizetype> lastReplySize_{0};
    int resultsAsked_ = 0;
};
