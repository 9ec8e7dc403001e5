/*
 * Builds the benchmark herd database once and then returns its path. The empty template is copied
 * to a .building file, which generate fills in one engine-side statement inside a single
 * transaction. Only after that is it renamed to the final name, so an interrupted run leaves no
 * half-filled file under that name.
 */
#include "HerdDatabase.h"

#include "Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

// A failed statement ends the whole process through qFatal, with the engine's error text; there is
// no recovery.
void execOrDie(QSqlQuery &query, const QString &text) {
    if (!query.exec(text))
        qFatal("%s", qPrintable(query.lastError().text()));
}

void generate(const QString &file, int objects, int resultsPerObject) {
    Database database(QStringLiteral("herd"));
    database.open(file);
    QSqlDatabase db = database.connection();
    db.transaction();
    QSqlQuery query(db);
    // Object o gets IDOB o+1, and its r-th result is timed r*3 days plus r*60+o seconds after the
    // start. For example, o=2, r=1 falls three days and 62 seconds later. Results with r divisible
    // by 5 get a null comment.
    execOrDie(
        query,
        QStringLiteral(
            "execute block as\n"
            "declare o integer = 0;\n"
            "declare r integer;\n"
            "declare t timestamp = '2024-03-01 08:00:00';\n"
            "begin\n"
            "  while (o < %1) do begin\n"
            "    insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, NAZWA_LONG, OPIS, REZI1, REZI2)\n"
            "    values (:o + 1, 5, :o + 1, 'Krowa ' || :o, lpad(:o, 5, '0'),\n"
            "            'Stado północne, zagroda ' || mod(:o, 17), 0, 1);\n"
            "    r = 0;\n"
            "    while (r < %2) do begin\n"
            "      insert into WYNIKI (IDOB, DATACZAS, DANE1, DANE2, DANE3, DANE4, REZI1, REZC)\n"
            "      values (:o + 1, dateadd(:r * 60 + :o second to dateadd(:r * 3 day to :t)), 0,\n"
            "              mod(:r * 37 + :o, 1000) + 0.1, :r, 0, 1,\n"
            "              iif(mod(:r, 5) = 0, null, 'wynik ' || :r || '; ok, po karmieniu ' || "
            "mod(:o, 7)));\n"
            "      r = r + 1;\n"
            "    end\n"
            "    o = o + 1;\n"
            "  end\n"
            "end")
            .arg(objects)
            .arg(resultsPerObject));
    // Ids later drawn from the generator then start after the highest IDOB written here.
    execOrDie(query, QStringLiteral("set generator GEN_OBIEKTY_ID to %1").arg(objects));
    db.commit();
}

} // namespace

namespace HerdDatabase {

QString cached(const QString &folder, int objects, int resultsPerObject) {
    const QString file =
        QDir(folder).filePath(QStringLiteral("herd-%1x%2.fb").arg(objects).arg(resultsPerObject));
    // The rows do not change with the schema: the program adds what a later schema needs when it
    // opens the file. Delete the file to have it made again.
    if (QFileInfo::exists(file))
        return file;
    const QString building = file + QStringLiteral(".building");
    // QFile::copy does not overwrite, so a leftover .building file is removed first.
    QFile::remove(building);
    if (!QFile::copy(QStringLiteral(KX_TEMPLATE_DB), building))
        qFatal("cannot copy the empty database to %s", qPrintable(building));
    // The copy keeps the template's permissions, which may forbid writing, so the owner gets read
    // and write.
    QFile::setPermissions(building, QFile::ReadOwner | QFile::WriteOwner);
    std::printf("generating %d x %d into %s ...\n", objects, resultsPerObject, qPrintable(file));
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    generate(building, objects, resultsPerObject);
    // QFile::rename does not replace an existing file, so any old one is removed first.
    QFile::remove(file);
    QFile::rename(building, file);
    std::printf("generated in %.1f s\n", timer.elapsed() / 1000.0);
    return file;
}

} // namespace HerdDatabase
