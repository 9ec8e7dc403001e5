// Start-up and list figures on a full database: 1 000 objects with 200 000 results.
// Prints start-up to a shown main window, moving to another object, ordering each list and the
// peak memory of the process; first on the embedded file, then on a database of a Firebird server
// of its own on the loopback interface.
#include "KxApplication.h"
#include "ListsController.h"
#include "MainUniKX.h"

#include "Database.h"
#include "TestServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// With 200 results for each object, the fill writes 1000 × 200 = 200 000 result rows, which is the
// count the printed figures name.
constexpr int objects = 1000;
constexpr int resultsPerObject = 200;

// Writes every object and result in one transaction that is committed at the end. It uses two
// prepared statements, whose values are bound in column order before each exec. Ids are given
// explicitly: objects are 1 to 1000, and results are numbered from 1 upwards across all objects.
void fill(Database &db) {
    QSqlDatabase c = db.connection();
    c.transaction();
    QSqlQuery object(c);
    object.prepare(
        "insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, OPIS, REZI2) values (?, ?, ?, ?, ?, ?)");
    QSqlQuery result(c);
    result.prepare("insert into WYNIKI (IDWYN, IDOB, DATACZAS, DANE1, DANE2, DANE3, DANE4, REZI1, REZC) "
                   "values (?, ?, ?, 0, ?, ?, 0, ?, ?)");
    int idwyn = 1;
    const QDateTime start(QDate(2020, 1, 1), QTime(6, 0));
    for (int o = 1; o <= objects; ++o) {
        object.addBindValue(o);
        object.addBindValue(5 + o % 3);
        object.addBindValue(o);
        // The name counts down with four zero-padded digits, so object 1 is "Animal 0999" and
        // object 1000 is "Animal 0000"; ordering by name therefore reverses the id order.
        object.addBindValue(QString("Animal %1").arg(objects - o, 4, 10, QChar('0')));
        object.addBindValue(QString("Description of animal %1").arg(o));
        object.addBindValue(o % 2);
        object.exec();
        for (int r = 0; r < resultsPerObject; ++r) {
            result.addBindValue(idwyn++);
            result.addBindValue(o);
            // An object's results lie 10 hours apart, and each object adds one minute per id:
            // object 2, result 3 falls 3 × 36000 + 2 × 60 s, that is 30 h 2 min, after the start.
            result.addBindValue(start.addSecs(qint64(r) * 36000 + o * 60));
            result.addBindValue(double((o * 37 + r * 11) % 2000));
            result.addBindValue(r);
            result.addBindValue(r % 2);
            // Only every fifth result (r = 0, 5, 10, …) gets a comment text.
            result.addBindValue(r % 5 == 0 ? QString("comment %1").arg(r) : QString());
            result.exec();
        }
    }
    object.finish();
    result.finish();
    c.commit();
}

double ms(QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Times one main window from construction until startupComplete(), then moving the current object
// and three list orderings. Each step is followed by processEvents, so that work queued by the
// step is counted in its time.
void measure(QApplication &app, MainWindowPlaces places, const char *label) {
    std::printf("-- %s\n", label);
    QElapsedTimer t;
    t.start();
    TMainUniKXForm window(std::move(places));
    window.show();
    // Events are pumped in slices of at most 5 ms; the repaint and the last processEvents put the
    // first paint inside the measured time.
    while (!window.startupComplete())
        app.processEvents(QEventLoop::AllEvents, 5);
    window.repaint();
    app.processEvents();
    std::printf("start-up to a shown main window: %.1f ms (target <= 1000)\n", ms(t));

    ListsController *lists = window.lists();
    std::vector<double> moves;
    // Rows 1 to 20 each take one timed move; once sorted, index 10 is the median and the last
    // element is the worst.
    for (int row = 1; row <= 20; ++row) {
        t.restart();
        lists->setCurrentObjectRow(row);
        app.processEvents();
        moves.push_back(ms(t));
    }
    std::sort(moves.begin(), moves.end());
    std::printf("moving to another object (%d results): median of 20 %.1f ms, worst %.1f ms (target <= 30)\n",
                lists->results()->rowCount(), moves[moves.size() / 2], moves.back());

    t.restart();
    // The title-button handlers are called directly with a column index, so no mouse events are
    // involved.
    window.JvDBUGTempObjectsTitleBtnClick(1);
    app.processEvents();
    std::printf("ordering the object list (%d objects): %.1f ms (target <= 100)\n",
                lists->objects()->rowCount(), ms(t));
    t.restart();
    window.JvDBUGTemp_detailsTitleBtnClick(2);
    app.processEvents();
    std::printf("ordering the result list (%d results): %.1f ms (target <= 100)\n",
                lists->results()->rowCount(), ms(t));
    // Names and comments are ordered by the language's alphabet (an ICU collation in the query).
    t.restart();
    window.JvDBUGTemp_detailsTitleBtnClick(3);
    app.processEvents();
    std::printf("ordering the result list by comment (%d results): %.1f ms (target <= 100)\n",
                lists->results()->rowCount(), ms(t));
    window.close();
}

} // namespace

int main(int argc, char **argv) {
    KxApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    // The template copy is made owner read-write, and a blank 40 × 30 JPEG is written beside it in
    // the folder that is later passed to the window.
    QFile::copy(KX_TEMPLATE_DB, folder + "KRVbase.fb");
    QFile::setPermissions(folder + "KRVbase.fb", QFile::ReadOwner | QFile::WriteOwner);
    QImage(40, 30, QImage::Format_RGB32).save(folder + "Puste.jpg", "JPG");

    QElapsedTimer t;
    t.start();
    {
        Database db("fill");
        db.open(folder + "KRVbase.fb");
        fill(db);
    }
    std::printf("database filled: %d objects, %d results in %.0f ms\n", objects, objects * resultsPerObject,
                ms(t));
    measure(app, MainWindowPlaces{folder, dir.filePath("KorvaKX.cfp"), nullptr}, "embedded file");

    // ru_maxrss is read as kilobytes and divided by 1024 to print megabytes; it is taken after the
    // embedded run only.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MB (target <= 200)\n", double(usage.ru_maxrss) / 1024.0);

    // Starts a Firebird server of its own under the temporary folder and makes a new database on
    // it, which is then filled in the same way.
    const TestServer server = TestServer::startOwn(dir.filePath("server"));
    const DatabaseTarget target = server.newDatabase();
    t.restart();
    {
        Database db("fill");
        db.open(target, server.password());
        fill(db);
    }
    std::printf("server database filled in %.0f ms\n", ms(t));
    MainWindowPlaces places{folder, dir.filePath("KorvaKX.cfp"), nullptr};
    places.commandLineDatabase = target;
    // The password prompt is answered with the server's password, so start-up needs no input.
    places.askPassword = [&](const DatabaseTarget &, const QString &, bool &) {
        return std::optional<QString>(server.password());
    };
    measure(app, places, "loopback server");
    return 0;
}
