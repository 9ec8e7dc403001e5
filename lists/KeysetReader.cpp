/*
 * Reads come from select, which joins the list's filter and any extra condition into one
 * statement, and from countWhere, which counts under the same filter. walk strings such reads into
 * a window, passing stage by stage through rows with a null order value and rows with one, while
 * rowAt and positionOf reach a position by counts instead of reading. The first select fixes the
 * column layout that id and orderValue read by index. Neighbouring texts are compared by the
 * engine in one statement, and its answers decide where runs of equal values split.
 */
#include "KeysetReader.h"

#include "SqlRun.h"
#include "WallClock.h"

#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>

KeysetReader::KeysetReader(QSqlDatabase db, ListQuery query)
    : db_(std::move(db))
    , query_(std::move(query)) {}

// Times are compared and bound by their fields: read as local times, those inside a
// daylight-saving gap would be invalid and all alike.
QVariant KeysetReader::orderValue(const Row &row) const {
    // Unordered lists go by key alone, so the key serves as the order value.
    return WallClock::fromStored(query_.ordered() ? row.value(orderIndex_) : row.value(idIndex_));
}

QVariant KeysetReader::id(const Row &row) const {
    return row.value(idIndex_);
}

QString KeysetReader::idOrder(bool up) const {
    return query_.idField + (up ? QStringLiteral(" asc") : QStringLiteral(" desc"));
}

QString KeysetReader::keyOrder(bool up) const {
    return query_.ordered()
               ? query_.orderExpression() + (up ? QStringLiteral(" asc") : QStringLiteral(" desc"))
               : idOrder(up);
}

// Builds "select first N [skip M] fields from table where filter = ? [and condition] order by
// ...", binding the filter value first and then `values` in turn, so placeholders in `condition`
// must follow that order. A non-positive `first` returns no rows without asking the engine.
std::vector<KeysetReader::Row> KeysetReader::select(const QString &condition, const QVariantList &values,
                                                    const QString &order, int first, int skip) {
    std::vector<Row> rows;
    if (first <= 0)
        return rows;
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    QString text = QStringLiteral("select first %1 ").arg(first);
    if (skip > 0)
        text += QStringLiteral("skip %1 ").arg(skip);
    text += QStringLiteral("%1 from %2 where %3 = ?").arg(query_.fields, query_.table, query_.filterField);
    if (!condition.isEmpty())
        text += QStringLiteral(" and ") + condition;
    text += QStringLiteral(" order by ") + order;
    SqlRun::prepare(query, text);
    query.addBindValue(query_.filterValue);
    for (const QVariant &value : values)
        query.addBindValue(WallClock::fromStored(value));
    SqlRun::exec(query);
    // The first read fixes the column indexes that id, orderValue and groups use. textOrder_ is
    // set only when the order field's column holds strings, and only then are differing neighbours
    // sent to textsEqual.
    if (columns_.isEmpty()) {
        columns_ = query.record();
        idIndex_ = columns_.indexOf(query_.idField);
        if (query_.ordered()) {
            orderIndex_ = columns_.indexOf(query_.orderField);
            textOrder_ = columns_.field(orderIndex_).metaType().id() == QMetaType::QString;
        }
    }
    const int width = columns_.count();
    while (query.next()) {
        Row row(width);
        for (int i = 0; i < width; ++i)
            row[i] = query.value(i);
        rows.push_back(std::move(row));
    }
    query.finish();
    return rows;
}

int KeysetReader::countWhere(const QString &condition, const QVariantList &values) {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    QString text =
        QStringLiteral("select count(*) from %1 where %2 = ?").arg(query_.table, query_.filterField);
    if (!condition.isEmpty())
        text += QStringLiteral(" and ") + condition;
    SqlRun::prepare(query, text);
    query.addBindValue(query_.filterValue);
    for (const QVariant &value : values)
        query.addBindValue(WallClock::fromStored(value));
    SqlRun::exec(query);
    const int count = query.next() ? query.value(0).toInt() : 0;
    query.finish();
    return count;
}

int KeysetReader::count() {
    return countWhere(QString(), {});
}

// The engine says which neighbouring texts its collation holds equal, all pairs in one statement.
std::vector<bool> KeysetReader::textsEqual(const std::vector<std::pair<QVariant, QVariant>> &pairs) {
    std::vector<bool> equal(pairs.size(), false);
    if (pairs.empty())
        return equal;
    const QString collate =
        query_.collation.isEmpty() ? QString() : QStringLiteral(" collate ") + query_.collation;
    const QString text = QStringLiteral("cast(? as varchar(250) character set utf8)") + collate;
    QStringList tests;
    for (size_t i = 0; i < pairs.size(); ++i)
        tests << QStringLiteral("iif(%1 = %1, 1, 0)").arg(text);
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    SqlRun::prepare(query, QStringLiteral("select ") + tests.join(QStringLiteral(", ")) +
                               QStringLiteral(" from RDB$DATABASE"));
    for (const auto &[a, b] : pairs) {
        query.addBindValue(a);
        query.addBindValue(b);
    }
    SqlRun::exec(query);
    if (query.next())
        for (size_t i = 0; i < pairs.size(); ++i)
            equal[i] = query.value(int(i)).toInt() == 1;
    query.finish();
    return equal;
}

std::vector<std::vector<KeysetReader::Row>> KeysetReader::groups(std::vector<Row> rows) {
    std::vector<std::vector<Row>> out;
    if (rows.empty())
        return out;
    // Which neighbours hold equal values: the same value certainly; different texts as the
    // engine's collation judges them.
    std::vector<bool> sameAsPrevious(rows.size(), false);
    std::vector<std::pair<QVariant, QVariant>> asked;
    std::vector<size_t> askedAt;
    // Equal QVariants join a run at once, and differing ones are asked only for a text order.
    // Example: order values 5, 5, 7 give runs [5, 5] and [7]; texts "ab" and "AB" share a run only
    // if the engine's collation holds them equal.
    for (size_t i = 1; i < rows.size(); ++i) {
        const QVariant before = orderValue(rows[i - 1]);
        const QVariant now = orderValue(rows[i]);
        if (before == now)
            sameAsPrevious[i] = true;
        else if (textOrder_) {
            asked.emplace_back(before, now);
            askedAt.push_back(i);
        }
    }
    const std::vector<bool> equal = textsEqual(asked);
    for (size_t k = 0; k < askedAt.size(); ++k)
        sameAsPrevious[askedAt[k]] = equal[k];
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 || !sameAsPrevious[i])
            out.emplace_back();
        out.back().push_back(std::move(rows[i]));
    }
    return out;
}

// Walks the rows in the order field's direction (`up`: ascending, nulls first) from `cursor`
// (from the very start of that direction when null), returning them in walking order.
std::vector<KeysetReader::Row> KeysetReader::walk(bool up, const Row *cursor, int n) {
    enum class Stage { NullsUp, Keyed, NullsDown, Done };
    const QString key = query_.ordered() ? query_.orderExpression() : query_.idField;
    const QString after = up ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    std::vector<Row> out;
    const auto append = [&out](std::vector<Row> rows) {
        for (Row &row : rows)
            out.push_back(std::move(row));
    };

    // With no cursor, an ascending ordered walk begins among the null order values, which come
    // first going up, and every other walk begins at the keyed rows. With a cursor, the rest of
    // the cursor's run (rows of its value, or of null, whose key lies beyond it) is read first,
    // and the walk then goes on past its value. Going down, nulls come last, so past a null cursor
    // only nulls remain.
    Stage stage = Stage::Keyed;
    bool bounded = false;
    QVariant bound;
    if (!cursor) {
        stage = up && query_.ordered() ? Stage::NullsUp : Stage::Keyed;
    } else if (!query_.ordered()) {
        bounded = true;
        bound = id(*cursor);
    } else if (orderValue(*cursor).isNull()) {
        append(select(key + QStringLiteral(" is null and ") + query_.idField + after, {id(*cursor)},
                      idOrder(up), n));
        stage = up ? Stage::Keyed : Stage::Done;
    } else {
        bound = orderValue(*cursor);
        bounded = true;
        append(select(key + QStringLiteral(" = ? and ") + query_.idField + after, {bound, id(*cursor)},
                      idOrder(up), n));
    }

    // Each pass asks only for the rows still wanted; a descending walk reaches the nulls once the
    // keyed rows run out.
    while (int(out.size()) < n && stage != Stage::Done) {
        const int wanted = n - int(out.size());
        if (stage == Stage::NullsUp || stage == Stage::NullsDown) {
            append(select(key + QStringLiteral(" is null"), {}, idOrder(up), wanted));
            stage = stage == Stage::NullsUp ? Stage::Keyed : Stage::Done;
            continue;
        }
        // Once bounded, the walk reads strictly past the last value taken, because that value's
        // whole run was already appended.
        const QString condition = bounded ? key + after : key + QStringLiteral(" is not null");
        const QVariantList values = bounded ? QVariantList{bound} : QVariantList{};
        // Without an order field the key is unique, so one read finishes the window.
        if (!query_.ordered()) {
            append(select(condition, values, keyOrder(up), wanted));
            break;
        }
        // One row more than wanted tells whether the last run of equal values may go on.
        std::vector<Row> rows = select(condition, values, keyOrder(up), wanted + 1);
        if (rows.empty()) {
            stage = up ? Stage::Done : Stage::NullsDown;
            continue;
        }
        // Example: wanted 3, the read returns values 5, 5, 7, 7; the run of 7s may go on, so it is
        // dropped, rows 5, 5 are kept, the bound becomes 5 and the next pass wants 1 row past 5.
        // That pass reads 7, 7, drops its only run and takes the first 7 by key.
        const bool more = int(rows.size()) > wanted;
        std::vector<std::vector<Row>> runs = groups(std::move(rows));
        const QVariant firstValue = orderValue(runs.front().front());
        if (more)
            runs.pop_back();
        if (runs.empty()) {
            // One run of equal values holds more rows than wanted: its first rows by key.
            append(select(key + QStringLiteral(" = ?"), {firstValue}, idOrder(up), wanted));
            break;
        }
        for (std::vector<Row> &run : runs) {
            // The statement orders only by the order expression, so the rows of one run are put in
            // key order here, with keys compared as integers.
            std::sort(run.begin(), run.end(), [&](const Row &a, const Row &b) {
                return up ? id(a).toLongLong() < id(b).toLongLong() : id(a).toLongLong() > id(b).toLongLong();
            });
            append(std::move(run));
        }
        if (!more) {
            stage = up ? Stage::Done : Stage::NullsDown;
            continue;
        }
        bound = orderValue(out.back());
        bounded = true;
    }
    return out;
}

std::vector<KeysetReader::Row> KeysetReader::following(const Row *after, int n) {
    return walk(query_.ascending, after, n);
}

std::vector<KeysetReader::Row> KeysetReader::preceding(const Row *before, int n) {
    // Walks against the shown direction from `before`, then reverses so the rows come out in shown
    // order.
    std::vector<Row> rows = walk(!query_.ascending, before, n);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

KeysetReader::Row KeysetReader::rowAt(int position, int total) {
    // Example: with total 10, position 8 is nearer the end, so at = 1 and the walk goes against
    // the shown direction; for an ascending list `up` is then false.
    const bool up = query_.ascending == (position <= total / 2);
    // Counted from whichever end is nearer.
    int at = position <= total / 2 ? position : total - 1 - position;
    const auto one = [](std::vector<Row> rows) { return rows.empty() ? Row() : std::move(rows.front()); };
    if (!query_.ordered())
        return one(select(QString(), {}, idOrder(up), 1, at));
    const QString key = query_.orderExpression();
    const QString isNull = key + QStringLiteral(" is null");
    const QString notNull = key + QStringLiteral(" is not null");
    // Going up, null order values come first, so a position among them is read directly by key;
    // going down they come last, after all keyed rows.
    if (up) {
        const int nulls = countWhere(isNull, {});
        if (at < nulls)
            return one(select(isNull, {}, idOrder(true), 1, at));
        at -= nulls;
    } else {
        const int keyed = countWhere(notNull, {});
        if (at >= keyed)
            return one(select(isNull, {}, idOrder(false), 1, at - keyed));
    }
    // The row the index walk meets there has the value sought; rows of equal value go by key.
    const std::vector<Row> met = select(notNull, {}, keyOrder(up), 1, at);
    if (met.empty())
        return {};
    const QVariant value = orderValue(met.front());
    const int before = countWhere(key + (up ? QStringLiteral(" < ?") : QStringLiteral(" > ?")), {value});
    return one(select(key + QStringLiteral(" = ?"), {value}, idOrder(up), 1, at - before));
}

int KeysetReader::positionOf(int idValue, int total) {
    // The row is read under the list's filter first, so -1 also covers a row that the filter
    // leaves out.
    const std::vector<Row> found =
        select(query_.idField + QStringLiteral(" = ?"), {idValue}, idOrder(true), 1);
    if (found.empty())
        return -1;
    const QString lower = query_.idField + QStringLiteral(" < ?");
    // Counts the rows before it in ascending order: nulls first by key, then smaller values, then
    // equal values with smaller keys. A descending list mirrors the count, so total 10 with 2 rows
    // before gives 7.
    int up = 0;
    if (!query_.ordered()) {
        up = countWhere(lower, {idValue});
    } else {
        const QString key = query_.orderExpression();
        const QVariant value = orderValue(found.front());
        if (value.isNull()) {
            up = countWhere(key + QStringLiteral(" is null and ") + lower, {idValue});
        } else {
            up = countWhere(key + QStringLiteral(" is null"), {}) +
                 countWhere(key + QStringLiteral(" < ?"), {value}) +
                 countWhere(key + QStringLiteral(" = ? and ") + lower, {value, idValue});
        }
    }
    return query_.ascending ? up : total - 1 - up;
}
