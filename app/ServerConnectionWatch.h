#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>
#include <functional>

// Keeps an eye on the connection to a database server while the program is idle: a lost link is
// noticed within one check interval, and the connection is opened again by itself, waiting longer
// after each failed attempt, until the server answers.
class ServerConnectionWatch : public QObject {
    Q_OBJECT

public:
    // `busy` tells when a step of the program is using the connection: no check runs then.
    ServerConnectionWatch(QSqlDatabase db, std::function<bool()> busy, QObject *parent = nullptr);

    void setCheckInterval(int milliseconds) { checkInterval_ = milliseconds; }
    void setRetryDelays(int firstMilliseconds, int longestMilliseconds);
    void start();
    bool connectionLost() const { return lost_; }

signals:
    void lost();
    void restored();

private:
    void check();
    void scheduleNext();

    QSqlDatabase db_;
    std::function<bool()> busy_;
    QTimer timer_;
    int checkInterval_ = 2000;
    int firstRetryDelay_ = 500;
    int longestRetryDelay_ = 15000;
    int retryDelay_ = 0;
    bool lost_ = false;
};
