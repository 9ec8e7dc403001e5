// The lists and the marking by dates on a herd of 1 000 (1x) or 10 000 (10x) animals with 200
// results each, every figure printed beside its target:
//   the animal list in a real grid (25 rows on screen), from the command to the painted rows:
//   opening, ordering by each column both ways, scrolling to the end, moving to another animal,
//   ticking all, each the median and the worst of a few runs;
//   mark by dates (one year): the program's marking against the engine's own single UPDATE of
//   the same rows, and the longest time the window's thread went without handling events.
//
//   lists_bench [1x] [10x]     (both when none is named)
#include "Database.h"
#include "DatesMarking.h"
#include "DatesMarkingRun.h"
#include "DeviceTable.h"
#include "HerdDatabase.h"
#include "KxGrid.h"
#include "ListCollation.h"
#include "ListsController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Size {
    const char *name;
    int objects;
    int resultsPerObject;
};

const QDate markFrom(2024, 6, 1);
const QDate markUntil(2025, 6, 1);

void execOrDie(QSqlDatabase db, const QString &text) {
    QSqlQuery query(db);
    if (!query.exec(text))
        qFatal("%s: %s", qPrintable(text), qPrintable(query.lastError().text()));
}

double timedStatement(QSqlDatabase db, const QString &text) {
    QElapsedTimer timer;
    timer.start();
    db.transaction();
    execOrDie(db, text);
    db.commit();
    return timer.elapsed() / 1000.0;
}

// Unmarks every result and lets the engine collect the old record versions, untimed.
void unmarkAll(QSqlDatabase db) {
    timedStatement(db, QStringLiteral("update WYNIKI set REZI1 = 0 where REZI1 is distinct from 0"));
    timedStatement(db, QStringLiteral("select count(*) from WYNIKI where REZI1 = 1"));
}

void benchMarking(QSqlDatabase db) {
    const QString range = QStringLiteral("DATACZAS >= '%1' and DATACZAS < '%2'")
                              .arg(markFrom.toString(Qt::ISODate), markUntil.toString(Qt::ISODate));
    QSqlQuery count(db);
    count.exec(QStringLiteral("select count(*) from WYNIKI where ") + range);
    count.next();
    const int inRange = count.value(0).toInt();
    count.finish();

    unmarkAll(db);
    const double engine = timedStatement(db, QStringLiteral("update WYNIKI set REZI1 = 1 where ") + range);
    unmarkAll(db);

    // The window's thread is watched by a timer that should fire every 10 ms.
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    watch.start(10);
    QElapsedTimer timer;
    timer.start();
    const bool marked = DatesMarkingRun::run(nullptr, QStringLiteral("Marking"), db, markFrom, markUntil);
    const double ours = timer.elapsed() / 1000.0;
    watch.stop();
    if (!marked)
        qFatal("the marking was cancelled");
    std::printf("mark by dates, one year (%d results): %.2f s; the engine's single UPDATE %.2f s; ratio %.2f "
                "(target <= 2)\n",
                inRange, ours, engine, engine > 0 ? ours / engine : 0.0);
    std::printf(
        "  longest the window went without handling events while marking: %lld ms (target <= 100 ms)\n",
        longestGap);
    // The herd goes back to every result marked.
    timedStatement(db, QStringLiteral("update WYNIKI set REZI1 = 1 where REZI1 is distinct from 1"));
}

// Runs `step` a few times, each ended by painting the grids (rendered, as a screen shows them);
// prints the median and the worst.
void timed(const char *what, const std::vector<KxGrid *> &grids, const std::function<void()> &step,
           double targetMs, int runs = 5) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        for (KxGrid *grid : grids)
            grid->grab();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("  %-44s median %7.1f ms, worst %7.1f ms (target <= %.0f ms)\n", what, ms[ms.size() / 2],
                ms.back(), targetMs);
    std::fflush(stdout);
}

void benchLists(QSqlDatabase db) {
    DeviceTable devices(db);
    devices.open();
    devices.locate(5);
    std::array<QString, 4> lastSort;
    bool selectObjects = false;
    bool selectResults = false;
    ListsController lists(db, devices, lastSort, selectObjects, selectResults);
    lists.setTextCollation(ListCollation::name(1));
    KxGrid objects(QStringLiteral("objects"));
    KxGrid results(QStringLiteral("results"));
    objects.setListModel(lists.objects());
    results.setListModel(lists.results());
    for (KxGrid *grid : {&objects, &results}) {
        grid->resize(560, 25 * 27 + 25);
        grid->show();
    }
    QObject::connect(&lists, &ListsController::currentObjectChanged, &objects, &KxGrid::selectRow);
    const std::vector<KxGrid *> both = {&objects, &results};
    QElapsedTimer opening;
    opening.start();
    lists.reloadObjects(QString());
    for (KxGrid *grid : both)
        grid->grab();
    std::printf("  %-44s %7.1f ms\n", "open the lists (first time)", opening.nsecsElapsed() / 1e6);
    timed(
        "open the lists", both, [&] { lists.reloadObjects(QString()); }, 16);
    for (const char *field : {"NAZWA_DEV", "OPIS"})
        for (const bool ascending : {true, false}) {
            const QString what =
                QStringLiteral("order animals by %1 %2").arg(field, ascending ? "up" : "down");
            timed(
                qPrintable(what), both, [&] { lists.userSortObjects(field, ascending); }, 16);
            timed(
                "  then scroll to the end, to the top, ...", {&objects},
                [&, atEnd = false]() mutable {
                    atEnd = !atEnd;
                    if (atEnd)
                        objects.scrollToBottom();
                    else
                        objects.scrollToTop();
                },
                16);
        }
    int row = 0;
    timed(
        "move to another animal", both,
        [&] { lists.setCurrentObjectRow(row = (row + 997) % lists.objects()->rowCount()); }, 16);
    timed(
        "tick all animals (stored and shown)", both, [&] { lists.objectTitleClicked(0); }, 100);
    timed(
        "tick all results of an animal", both, [&] { lists.resultTitleClicked(0); }, 100);
}

void benchSize(const Size &size, const QString &folder) {
    std::printf("== %s: %d animals x %d results\n", size.name, size.objects, size.resultsPerObject);
    std::fflush(stdout);
    const QString file = HerdDatabase::cached(folder, size.objects, size.resultsPerObject);
    Database database;
    database.open(file);
    std::printf("lists (%d animals of one kind, each with %d results):\n", size.objects,
                size.resultsPerObject);
    benchLists(database.connection());
    benchMarking(database.connection());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    QStringList sizes = app.arguments().mid(1);
    if (sizes.isEmpty())
        sizes = {QStringLiteral("1x"), QStringLiteral("10x")};
    for (const QString &size : sizes) {
        if (size == QLatin1String("1x"))
            benchSize({"1x", 1000, 200}, folder);
        else if (size == QLatin1String("10x"))
            benchSize({"10x", 10000, 200}, folder);
        else
            std::printf("unknown size %s (1x or 10x)\n", qPrintable(size));
    }
    return 0;
}
