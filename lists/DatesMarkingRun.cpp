/*
 * Runs DatesMarking on a worker thread with its own cloned connection while the calling thread
 * runs a local event loop behind a modal progress dialog. The two threads share only `Shared`: the
 * worker publishes progress and, at its end, the outcome; the dialog's Cancel sets a flag that the
 * worker's progress callback hands back to DatesMarking. A 30 ms timer moves the bar and quits the
 * loop once the worker finishes. After join, a stored error is rethrown as KxError.
 */
#include "DatesMarkingRun.h"

#include "DatesMarking.h"
#include "KxError.h"
#include "SqlRun.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

// The progress scale: a share of 0.25 shows as 250 of 1000.
constexpr int steps = 1000;
constexpr int pollMs = 30;

// What the marking thread shares with the window's thread.
struct Shared {
    std::atomic<int> done{0};
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    // Read once the thread has ended.
    bool committed = false;
    QString error;
};

void mark(Shared &shared, const QString &sourceConnection, const QDate &from, const QDate &until) {
    // Each run's Shared lives on that run's stack, so runs alive at the same time get distinct
    // connection names.
    const QString name = QStringLiteral("dates-marking-%1").arg(quintptr(&shared));
    bool committed = false;
    QString error;
    {
        // A Qt SQL connection may only be used in the thread that created it, hence the clone
        // opened here instead of using the caller's connection.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(sourceConnection, name);
        try {
            SqlRun::open(db);
            committed = DatesMarking(db, from, until).run([&](double share) {
                shared.done = int(share * steps);
                // Returning false asks DatesMarking to stop.
                return !shared.cancel;
            });
        } catch (const KxError &failure) {
            error = failure.message();
        }
        // The inner scope destroys `db` before removeDatabase, which Qt needs so that the
        // connection is no longer in use when it is removed.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // These are written before the atomic `finished` flag, and the window thread reads them only
    // after join.
    shared.committed = committed;
    shared.error = error;
    shared.finished = true;
}

} // namespace

namespace DatesMarkingRun {

bool run(QWidget *parent, const QString &title, QSqlDatabase db, const QDate &from, const QDate &until) {
    Shared shared;
    std::thread worker(mark, std::ref(shared), db.connectionName(), from, until);

    QProgressDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DatesMarkingProgress"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setRange(0, steps);
    // The dialog appears only if the marking runs past 300 ms.
    dialog.setMinimumDuration(300);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] { shared.cancel = true; });

    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (shared.finished)
            loop.quit();
        else
            dialog.setValue(shared.done);
    });
    poll.start(pollMs);
    // The loop is skipped when the worker has already finished before it starts.
    if (!shared.finished)
        loop.exec(QEventLoop::AllEvents);
    // join makes the worker release its connection and finish writing `shared` before the results
    // below are read.
    worker.join();
    dialog.hide();

    // An error outranks `committed`.
    if (!shared.error.isEmpty())
        throw KxError(shared.error);
    return shared.committed;
}

} // namespace DatesMarkingRun
