// Restore point figures on a full database: 1 000 animals with 200 000 results.
// Prints the time to make a restore point of the open database (the engine's backup lock, the
// checksummed copy flushed to the disk, the lock's end, the description), to check and stage
// one for a restore, and to put it in place and reopen, each as the median of several runs.
//
//   restore_bench [runs]        (default 5)
#include "Database.h"
#include "DatabaseFileCopy.h"
#include "RestorePoints.h"
#include "SqlRun.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

void fill(QSqlDatabase db) {
    SqlRun::committed(db, [&] {
        QSqlQuery q(db);
        SqlRun::exec(q,
                     "execute block as declare o integer = 0; declare r integer; begin "
                     "while (o < 1000) do begin "
                     "  insert into OBIEKTY (IDDEV, IDO_INDEV, NAZWA_DEV, OPIS, REZI2) "
                     "    values (5 + mod(:o, 3), :o, 'Animal ' || :o, 'Description of animal ' || :o, 0); "
                     "  r = 0; "
                     "  while (r < 200) do begin "
                     "    insert into WYNIKI (IDOB, DATACZAS, DANE1, DANE2, DANE3, DANE4, REZI1, REZC) "
                     "      values (gen_id(GEN_OBIEKTY_ID, 0), dateadd(:r * 600 + :o minute to timestamp "
                     "'2020-01-01 06:00'), 0, mod(:o * 37 + :r * 11, 2000), :r, 0, mod(:r, 2), "
                     "iif(mod(:r, 5) = 0, 'comment ' || :r, null)); "
                     "    r = r + 1; "
                     "  end "
                     "  o = o + 1; "
                     "end "
                     "end");
        q.finish();
    });
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void print(const char *what, const QList<double> &ms) {
    std::printf("%-44s median %7.1f ms   min %7.1f ms   max %7.1f ms   (%d runs)\n", what, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
                int(ms.size()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString file = dir.filePath("KRVbase.fb");
    QFile::copy(KX_TEMPLATE_DB, file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    Database db("bench");
    db.open(file);
    QElapsedTimer t;
    t.start();
    fill(db.connection());
    std::printf("database filled: 1000 animals, 200000 results, %.1f MB, in %.1f s\n",
                QFileInfo(file).size() / 1048576.0, t.elapsed() / 1000.0);

    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        const QByteArray all = f.readAll();
        for (auto algorithm :
             {QCryptographicHash::Sha256, QCryptographicHash::Blake2b_256, QCryptographicHash::Md5}) {
            t.restart();
            QCryptographicHash::hash(all, algorithm);
            std::printf("checksum of the file alone, %s: %.1f ms\n",
                        algorithm == QCryptographicHash::Sha256        ? "SHA-256"
                        : algorithm == QCryptographicHash::Blake2b_256 ? "BLAKE2b-256 (used)"
                                                                       : "MD5",
                        t.nsecsElapsed() / 1e6);
        }
    }

    // The parts of a restore point on their own: the two counts, and the checksummed copy
    // flushed to the disk (of the idle file, thrown away).
    {
        t.restart();
        SqlRun::committed(db.connection(), [&] {
            QSqlQuery q(db.connection());
            SqlRun::exec(
                q, "select (select count(*) from OBIEKTY), (select count(*) from WYNIKI) from RDB$DATABASE");
            q.next();
            q.finish();
        });
        std::printf("part: counting animals and results: %.1f ms\n", t.nsecsElapsed() / 1e6);
        t.restart();
        DatabaseFileCopy::copy(file, dir.filePath("measure.fb"));
        std::printf("part: checksummed copy flushed to the disk: %.1f ms\n", t.nsecsElapsed() / 1e6);
        QFile::remove(dir.filePath("measure.fb"));
    }

    RestorePoints points(file);
    QList<double> make, stage, replace;
    for (int run = 0; run < runs; ++run) {
        t.restart();
        const RestorePoint made = points.make(db.connection(), RestorePoint::Reason::Manual);
        make << t.nsecsElapsed() / 1e6;
        t.restart();
        StagedRestore staged = points.stage(made);
        stage << t.nsecsElapsed() / 1e6;
        t.restart();
        points.replace(db, staged);
        replace << t.nsecsElapsed() / 1e6;
    }
    print("make a restore point (target <= 1000 ms)", make);
    print("check and stage a restore point", stage);
    print("keep the current state, swap and reopen", replace);
    std::printf("restore points kept: %d\n", int(points.list().size()));
    return 0;
}
