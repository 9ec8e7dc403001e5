/*
 * Wraps a Firebird server that a bash script runs. The folder's server.env gives the port,
 * password and template database; if that file is missing the port stays 0, so available() is
 * false. startOwn has the script start a server and stops it on destruction, and newDatabase
 * copies the template once for each test.
 */
#include "TestServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QUuid>
#include <stdexcept>

TestServer::TestServer()
    : TestServer(QStringLiteral(KX_TEST_SERVER_DIR)) {}

TestServer::TestServer(QString folder)
    : folder_(std::move(folder)) {
    readDescription();
}

// The description is read again because the constructor ran before the script wrote server.env.
// Ownership is set before the check, so a failed start still runs stop when the local object
// unwinds.
TestServer TestServer::startOwn(const QString &folder) {
    TestServer server(folder);
    server.runScript("start", {QStringLiteral(KX_SCHEMA_SQL)});
    server.own_ = true;
    server.readDescription();
    if (!server.available())
        throw std::runtime_error("the test's own Firebird server did not start");
    return server;
}

TestServer::TestServer(TestServer &&other) noexcept
    : folder_(other.folder_)
    , templateDatabase_(other.templateDatabase_)
    , password_(other.password_)
    , port_(other.port_)
    , own_(other.own_) {
    // Clearing the flag on the moved-from object means only the returned object stops the server.
    other.own_ = false;
}

TestServer::~TestServer() {
    if (own_)
        stop();
}

void TestServer::readDescription() {
    const QString env = folder_ + "/server.env";
    if (!QFile::exists(env))
        return;
    const QSettings description(env, QSettings::IniFormat);
    port_ = description.value("KX_SERVER_PORT").toInt();
    password_ = description.value("KX_SERVER_PASSWORD").toString();
    templateDatabase_ = description.value("KX_SERVER_DATABASE").toString();
}

void TestServer::runScript(const QString &action, const QStringList &extra) const {
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start("bash", QStringList{QStringLiteral(KX_TEST_SERVER_SCRIPT), action, folder_} + extra);
    // Fails on a two-minute timeout (120000 ms), a crash or any non-zero exit code. The script's
    // output goes straight to the test's own output.
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        throw std::runtime_error(("firebird-test-server.sh " + action + " failed").toStdString());
}

DatabaseTarget TestServer::newDatabase() const {
    const QString databases = folder_ + "/databases";
    QDir().mkpath(databases);
    // Each database gets a fresh UUID name in the databases folder, so no two tests share a file.
    const QString path = databases + '/' + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    if (!QFile::copy(templateDatabase_, path))
        throw std::runtime_error("cannot copy the server's schema database");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    DatabaseTarget target;
    target.host = QStringLiteral("127.0.0.1");
    target.port = port_;
    target.path = path;
    target.user = QStringLiteral("SYSDBA");
    return target;
}

void TestServer::stop() const {
    runScript("stop");
}

void TestServer::resume() const {
    runScript("resume");
}
