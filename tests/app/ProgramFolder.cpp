/*
 * Builds a program folder in a temporary directory when constructed: it copies language files,
 * templates and Puste.jpg from the real program folder, draws a plain grey Puste.jpg when none
 * came over, and copies the template database. prepare then writes into that database through a
 * connection of its own, which it closes before returning.
 */
#include "ProgramFolder.h"

#include "Database.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

ProgramFolder::ProgramFolder() {
    const QDir program(KX_PROGRAM_DIR);
    for (const QString &name : program.entryList({"*.lng", "*.fr3", "Puste.jpg"}, QDir::Files))
        QFile::copy(program.filePath(name), dir_.filePath(name));
    if (!QFile::exists(dir_.filePath("Puste.jpg"))) {
        QImage placeholder(40, 30, QImage::Format_RGB32);
        placeholder.fill(Qt::lightGray);
        placeholder.save(dir_.filePath("Puste.jpg"), "JPG");
    }
    if (!QFile::copy(TestDatabase::templatePath(), database()))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(database(), QFile::ReadOwner | QFile::WriteOwner);
}

void ProgramFolder::prepare(const QStringList &statements) {
    {
        Database db("prepare");
        db.open(database());
        QSqlDatabase c = db.connection();
        // All statements share one transaction, and the commit is reached only when every
        // statement succeeded, because a failure throws first.
        c.transaction();
        for (const QString &sql : statements) {
            QSqlQuery q(c);
            if (!q.exec(sql))
                throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
        }
        c.commit();
    }
    // The inner block ends the lives of db and c first, because Qt warns that the connection is
    // still in use when removeDatabase runs while a QSqlDatabase copy exists.
    QSqlDatabase::removeDatabase("prepare");
}
