/*
 * Reads the marked objects of one device kind, and each object's results, on a background thread
 * with a cloned connection. Each object becomes a Block: its row, and its result rows flattened
 * into one list of values. Blocks are queued in ready_, at most blocksAhead at once, while the
 * report walk takes them through two Rows datasets. objects_ hands first and next to the owner,
 * and results_ steps through the current block's results. ready_, finished_, stopping_ and the
 * error are shared under mutex_, and both sides wait on changed_. Reading errors reach the walk
 * from takeNext, once the queued blocks have been used up.
 */
#include "MarkedRowsAhead.h"

#include "ConnectionLostError.h"
#include "QueryTexts.h"
#include "SinglePrecision.h"
#include "SqlRun.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <pthread.h>

namespace {

// Objects read ahead of the one the report stands on; a few hundred kilobytes at most.
constexpr size_t blocksAhead = 32;

// One flag per column, in record order, so appendRow knows which values to convert.
std::vector<bool> singlePrecisionColumns(const QSqlRecord &record) {
    std::vector<bool> singlePrecision;
    for (int i = 0; i < record.count(); ++i)
        singlePrecision.push_back(SinglePrecision::isColumn(record.field(i)));
    return singlePrecision;
}

// Appends the row's values as the report's query datasets give them.
void appendRow(const QSqlQuery &query, const std::vector<bool> &singlePrecision, MarkedRowsAhead::Row &out) {
    // Values are appended flat: in a block's results, row r, column c is at r * columnCount + c.
    for (size_t i = 0; i < singlePrecision.size(); ++i) {
        const QVariant value = query.value(int(i));
        out.append(singlePrecision[i] ? SinglePrecision::asStored(value) : value);
    }
}

// The select list of `selection` that reads only the wanted columns of all those its "*" gives (at
// least `key`), made of the table's own names, never of the template's text; "*" when none of
// them is there.
QString columnsToRead(QSqlDatabase &db, QString (*selection)(const QString &columns),
                      const QStringList &wanted, const QString &key) {
    // Prepared with "*" only to learn the column names; this query is never executed.
    QSqlQuery all(db);
    SqlRun::prepare(all, selection(QStringLiteral("*")));
    const QSqlRecord columns = all.record();
    QStringList chosen;
    for (int i = 0; i < columns.count(); ++i) {
        const QString name = columns.fieldName(i);
        // The key column is always kept, so each object's results can be bound. A name is quoted,
        // with inner quotes doubled: a"b becomes "a""b".
        if (name.compare(key, Qt::CaseInsensitive) == 0 || wanted.contains(name, Qt::CaseInsensitive))
            chosen << QLatin1Char('"') + QString(name).replace(u'"', QLatin1String("\"\"")) +
                          QLatin1Char('"');
    }
    return chosen.isEmpty() ? QStringLiteral("*") : chosen.join(QStringLiteral(", "));
}

} // namespace

MarkedRowsAhead::MarkedRowsAhead(QString connectionName, int deviceKind, QStringList objectFields,
                                 QStringList resultFields, QString tieOrder)
    : sourceConnection_(std::move(connectionName))
    , deviceKind_(deviceKind)
    , tieOrder_(std::move(tieOrder))
    , objectFields_(std::move(objectFields))
    , resultFields_(std::move(resultFields)) {
    // objects_ hands its moves to this object. results_ starts on the empty noResults_ and so
    // reports eof until a block is taken.
    objects_.objectsOf = this;
    objects_.columns = &objectColumns_;
    results_.columns = &resultColumns_;
    results_.rows = &noResults_;
}

MarkedRowsAhead::~MarkedRowsAhead() {
    // Stops the reader before the members it uses are destroyed.
    stopReading();
}

void MarkedRowsAhead::setResultDisplayFormat(const QString &field, const QString &format) {
    results_.formats.emplace_back(field, format);
}

void MarkedRowsAhead::startReading() {
    // A running pass is stopped and its queue emptied before the flags are reset for the new one.
    stopReading();
    finished_ = false;
    stopping_ = false;
    error_.clear();
    taken_ = false;
    // The connection name is copied into the thread, which opens its own clone of it.
    reader_ = std::thread([this, name = sourceConnection_] { read(name); });
}

void MarkedRowsAhead::stopReading() {
    if (!reader_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a reader waiting in push sees it when woken.
        stopping_ = true;
    }
    changed_.notify_all();
    reader_.join();
    // Cleared only after the join, so no push can add a block afterwards.
    ready_.clear();
}

void MarkedRowsAhead::read(const QString &sourceConnection) {
    pthread_setname_np(pthread_self(), "kx-rows-ahead");
    // This object's address makes the clone's name distinct from that of any other instance.
    const QString name = QStringLiteral("rows-ahead-%1").arg(quintptr(this));
    QString error;
    bool connectionLost = false;
    {
        // A connection may be used only on the thread that made it, so this thread opens a clone
        // with the same settings.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(sourceConnection, name);
        try {
            SqlRun::open(db);
            // One read transaction: the rows as they stand when the export starts.
            db.transaction();
            readRows(db);
            db.commit();
        } catch (const ConnectionLostError &lost) {
            error = lost.message();
            connectionLost = true;
        } catch (const KxError &failure) {
            error = failure.message();
            // An empty message gets this fallback, so the walk still receives an error; an empty
            // error_ would mean a clean end.
            if (error.isEmpty())
                error = QStringLiteral("The database could not be opened to read the report's rows");
        }
        // The handle goes out of scope before removeDatabase, as Qt wants no live handle to a
        // connection it removes.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Called on every path, so takeNext never waits for a reader that has gone.
    finish(error, connectionLost);
}

void MarkedRowsAhead::readRows(QSqlDatabase &db) {
    const QString key = QStringLiteral("IDOB");
    QSqlQuery objects(db);
    objects.setForwardOnly(true);
    SqlRun::prepare(objects,
                    QueryTexts::markedObjects(
                        columnsToRead(
                            db, [](const QString &columns) { return QueryTexts::markedObjects(columns); },
                            objectFields_, key),
                        tieOrder_));
    objects.bindValue(QStringLiteral(":IDdev"), deviceKind_);
    SqlRun::exec(objects);
    QSqlQuery results(db);
    results.setForwardOnly(true);
    // With no result field wanted, only the key column is read, or "*" when the results have none.
    const QString resultsKey = resultFields_.isEmpty() ? key : QString();
    SqlRun::prepare(results, QueryTexts::markedResults(
                                 columnsToRead(db, QueryTexts::markedResults, resultFields_, resultsKey)));
    std::vector<bool> objectFloats;
    std::vector<bool> resultFloats;
    bool columnsKnown = false;
    // The key's position in the object query, used to bind each object's results.
    const int objectKey = objects.record().indexOf(key);
    while (objects.next()) {
        Block block;
        // Column layouts are recorded from the first object only; they are the same for every row.
        if (!columnsKnown) {
            objectColumns_ = objects.record();
            objectFloats = singlePrecisionColumns(objectColumns_);
        }
        appendRow(objects, objectFloats, block.object);
        results.bindValue(QStringLiteral(":IDobj"), objects.value(objectKey));
        SqlRun::exec(results);
        if (!columnsKnown) {
            resultColumns_ = results.record();
            resultFloats = singlePrecisionColumns(resultColumns_);
        }
        columnsKnown = true;
        while (results.next())
            appendRow(results, resultFloats, block.results);
        results.finish();
        // push fails only when stopping, and then reading ends without an error.
        if (!push(std::move(block)))
            return;
    }
}

bool MarkedRowsAhead::push(Block &&block) {
    std::unique_lock lock(mutex_);
    // Waits while the queue is full, unless asked to stop.
    changed_.wait(lock, [this] { return stopping_ || ready_.size() < blocksAhead; });
    if (stopping_)
        return false;
    ready_.push_back(std::move(block));
    // Each side is woken only when there is work for it: the walk when it may wait for an
    // object, the reading when half of its room is free again.
    if (ready_.size() == 1)
        changed_.notify_all();
    return true;
}

void MarkedRowsAhead::finish(const QString &error, bool connectionLost) {
    std::lock_guard lock(mutex_);
    finished_ = true;
    error_ = error;
    connectionLost_ = connectionLost;
    changed_.notify_all();
}

bool MarkedRowsAhead::takeNext() {
    std::unique_lock lock(mutex_);
    // Waits until a block is ready or the reader has finished.
    changed_.wait(lock, [this] { return finished_ || !ready_.empty(); });
    // An empty queue here means the reader has finished: the end of the objects, or its error. A
    // lost connection is raised as its own error type.
    if (ready_.empty()) {
        atEnd_ = true;
        current_ = Block();
        results_.rows = &noResults_;
        if (connectionLost_)
            throw ConnectionLostError(error_);
        if (!error_.isEmpty())
            throw KxError(error_);
        return false;
    }
    current_ = std::move(ready_.front());
    ready_.pop_front();
    // Wakes the reader once half of the queue's room is free.
    if (ready_.size() == blocksAhead / 2)
        changed_.notify_all();
    // Marks this pass as used, so a later objectsFirst must read again.
    taken_ = true;
    atEnd_ = false;
    results_.rows = &current_.results;
    // Calls first on the results dataset, which sets the position to its first row (it has no
    // objectsOf).
    results_.first();
    return true;
}

void MarkedRowsAhead::objectsFirst() {
    // Going back to the first object means reading again from the start.
    if (!reader_.joinable() || taken_)
        startReading();
    // Any error is thrown here; at the end, atEnd_ shows the empty walk.
    takeNext();
}

void MarkedRowsAhead::Rows::first() {
    if (objectsOf)
        objectsOf->objectsFirst();
    else
        position_ = 0;
}

void MarkedRowsAhead::Rows::next() {
    if (objectsOf)
        objectsOf->takeNext();
    else if (!eof())
        ++position_;
}

bool MarkedRowsAhead::Rows::eof() const {
    if (objectsOf)
        return objectsOf->atEnd_;
    // With 3 columns and 6 values, positions 0 and 1 are rows, and position 2 needs 9 values, so
    // it is eof. No columns means no rows.
    return columns->isEmpty() || qsizetype(position_ + 1) * columns->count() > rows->size();
}

QVariant MarkedRowsAhead::Rows::value(const QString &field) const {
    if (eof())
        return {};
    int index = -1;
    // A field's index is found once and kept, including -1 for a name that is not there.
    const auto known = std::find_if(indexOf_.begin(), indexOf_.end(),
                                    [&](const std::pair<QString, int> &each) { return each.first == field; });
    if (known != indexOf_.end()) {
        index = known->second;
    } else {
        // As the query datasets find fields: by name in any case.
        index = columns->indexOf(field);
        indexOf_.emplace_back(field, index);
    }
    if (index < 0)
        return {};
    if (objectsOf)
        return index < objectsOf->current_.object.size() ? objectsOf->current_.object.at(index) : QVariant();
    return rows->at(qsizetype(position_) * columns->count() + index);
}

QString MarkedRowsAhead::Rows::displayFormat(const QString &field) const {
    // The first format given for the field wins; a field without one gets an empty format.
    for (const auto &[name, format] : formats)
        if (name == field)
            return format;
    return {};
}
