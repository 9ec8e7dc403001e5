#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// One running window per user and database: the first start listens on a local socket named
// after the database (in the user's own runtime folder); a later start on the same database
// asks it to come to the front and ends, while a start on another database finds no one
// listening and runs on its own.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        First,      // no program runs on this database: this one goes on (and listens)
        HandedOver, // the running program brought its window to the front
        NoAnswer,   // a program runs on this database but did not answer
    };

    // folder: the user's runtime folder; database: what identifies the database (a file path or
    // a server connection string).
    SingleInstance(const QString &folder, const QString &database, QObject *parent = nullptr);

    // Decides whether this start goes on; asks the running program to come to the front when
    // there is one. Two starts at once are taken one after the other.
    Claim claim();
    QString socketPath() const { return socketPath_; }

signals:
    // A later start on the same database asked for the window.
    void raiseRequested();

private:
    Claim askRunningProgram();
    void answer(QLocalSocket *socket);

    QString socketPath_;
    QLocalServer server_;
};
