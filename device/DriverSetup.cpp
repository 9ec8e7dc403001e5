#include "DriverSetup.h"

#include <QFileInfo>

DriverSetup::Command DriverSetup::command(const QString &installer, bool runningAsRoot) {
    // The installer is a shell script; naming the shell keeps it working from a folder where
    // files lose their execute bit (a copy, a mount without exec).
    const QString script = QFileInfo(installer).absoluteFilePath();
    if (runningAsRoot)
        return {QStringLiteral("/bin/sh"), {script}};
    return {QStringLiteral("pkexec"), {QStringLiteral("/bin/sh"), script}};
}

DriverSetup::DriverSetup(QString installer, bool runningAsRoot, QObject *parent)
    : QObject(parent)
    , installer_(std::move(installer))
    , runningAsRoot_(runningAsRoot) {
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        emit finished(status == QProcess::NormalExit ? exitCode : -1);
    });
}

bool DriverSetup::start() {
    if (isRunning())
        return true;
    const Command run = command(installer_, runningAsRoot_);
    process_.start(run.program, run.arguments);
    return process_.waitForStarted();
}
