#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>

// Runs the bridge driver set-up (kx-data-driver-setup): it loads the adapter's kernel driver and,
// where the package's udev rule is missing, installs the rule that lets the logged-in user open
// the adapter. It needs the administrator's rights, so a user's run goes through pkexec, which
// asks for the administrator's password under the set-up's own polkit action.
class DriverSetup : public QObject {
    Q_OBJECT
public:
    struct Command {
        QString program;
        QStringList arguments;
    };
    static Command command(const QString &installer, bool runningAsRoot);

    DriverSetup(QString installer, bool runningAsRoot, QObject *parent = nullptr);

    // Starts the set-up; false (with errorText) when it cannot be started.
    bool start();
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    QString errorText() const { return process_.errorString(); }

signals:
    // exitCode 0: the set-up did its work.
    void finished(int exitCode);

private:
    QString installer_;
    bool runningAsRoot_;
    QProcess process_;
};
