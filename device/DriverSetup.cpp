#include "DriverSetup.h"

#include <QFileInfo>

DriverSetup::Command DriverSetup::command(const QString &installer, bool runningAsRoot) {
    // pkexec runs the set-up itself, by its path, under the set-up's own polkit action, which
    // says what the password is asked for.
    const QString program = QFileInfo(installer).absoluteFilePath();
    if (runningAsRoot)
        return {program, {}};
    return {QStringLiteral("pkexec"), {program}};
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
