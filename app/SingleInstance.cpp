#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QLockFile>

namespace {

const QByteArray raiseRequest = "raise\n";
const QByteArray raisedReply = "raised\n";
// How long a later start waits for the running program, which may be busy for a moment.
constexpr int connectTimeoutMs = 5000;
constexpr int answerTimeoutMs = 20000;

QString socketName(const QString &database) {
    const QByteArray digest = QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("instance-") + QString::fromLatin1(digest.toHex().left(24));
}

} // namespace

SingleInstance::SingleInstance(const QString &folder, const QString &database, QObject *parent)
    : QObject(parent)
    , socketPath_(folder + '/' + socketName(database)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_.nextPendingConnection())
            answer(socket);
    });
}

SingleInstance::Claim SingleInstance::claim() {
    // Held while deciding, so of two starts at once one listens and the other finds it.
    QLockFile deciding(socketPath_ + QStringLiteral(".lock"));
    deciding.lock();
    const Claim found = askRunningProgram();
    if (found != Claim::First)
        return found;
    // A socket left by a program that ended without closing it answers no one.
    QLocalServer::removeServer(socketPath_);
    server_.listen(socketPath_);
    return Claim::First;
}

SingleInstance::Claim SingleInstance::askRunningProgram() {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(connectTimeoutMs))
        return Claim::First;
    socket.write(raiseRequest);
    if (!socket.waitForBytesWritten(connectTimeoutMs))
        return Claim::NoAnswer;
    QByteArray reply;
    while (!reply.endsWith('\n') && socket.waitForReadyRead(answerTimeoutMs))
        reply += socket.readAll();
    return reply == raisedReply ? Claim::HandedOver : Claim::NoAnswer;
}

void SingleInstance::answer(QLocalSocket *socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto read = [this, socket] {
        if (!socket->canReadLine())
            return;
        if (socket->readLine() == raiseRequest) {
            emit raiseRequested();
            socket->write(raisedReply);
            socket->flush();
        }
        socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    read();
}
