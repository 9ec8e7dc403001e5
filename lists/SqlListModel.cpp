/*
 * Serves a table view from a KeysetReader without reading the whole table. load counts the rows,
 * and row(), reached while the view paints, reads the window of 64 rows that holds a row on first
 * use and keeps it in windows_. A window is read by continuing after or before a neighbouring
 * window already kept, or back from the end, and only otherwise by counting to its first row. At
 * most 16 windows stay, and the least recently used goes first. refresh drops them all, and
 * setValue changes only the kept copy of a row.
 */
#include "SqlListModel.h"

#include "KxError.h"
#include "SqlRun.h"
#include "VisibleText.h"
#include "WallClock.h"

#include <QDateTime>
#include <QFont>
#include <algorithm>

SqlListModel::SqlListModel(QList<ListColumn> columns, QString keyField, QObject *parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns))
    , keyField_(std::move(keyField)) {}

void SqlListModel::load(QSqlDatabase db, const ListQuery &query) {
    // A reload is where the program connects again after the server was away; while it is still
    // away the list keeps the rows it shows.
    SqlRun::ensureConnected(db);
    // The reset opens before anything is cleared, so the view never sees a count that disagrees
    // with its rows.
    beginResetModel();
    windows_.clear();
    count_ = 0;
    reader_.reset();
    try {
        auto reader = std::make_unique<KeysetReader>(db, query);
        count_ = reader->count();
        // The reader is kept only once its count has succeeded.
        reader_ = std::move(reader);
        // The first window is read at once: the list opens on it.
        if (count_ > 0)
            window(0);
    } catch (...) {
        count_ = 0;
        reader_.reset();
        windows_.clear();
        // The reset begun above is closed before the error goes on, leaving an empty list.
        endResetModel();
        throw;
    }
    endResetModel();
}

void SqlListModel::clear() {
    beginResetModel();
    windows_.clear();
    count_ = 0;
    reader_.reset();
    endResetModel();
}

void SqlListModel::refresh() {
    if (!reader_)
        return;
    const int count = reader_->count();
    // A changed count needs a reset, as the view holds the old number of rows; the windows are
    // read again as rows are asked for.
    if (count != count_) {
        beginResetModel();
        windows_.clear();
        count_ = count;
        endResetModel();
        return;
    }
    windows_.clear();
    // The same count keeps the view as it is; dropping the windows and signalling every cell makes
    // it ask for fresh rows.
    if (count_ > 0)
        emit dataChanged(index(0, 0), index(count_ - 1, int(columns_.size()) - 1));
}

std::vector<KeysetReader::Row> SqlListModel::readWindow(int index) const {
    const int first = index * windowRows;
    // E.g. window 3 starts at row 192; with 200 rows it holds n = 8 rows.
    const int n = std::min(windowRows, count_ - first);
    const auto before = windows_.find(index - 1);
    if (index == 0)
        return reader_->following(nullptr, n);
    // Continues after the last row of the window before, or reads back from the first row of the
    // window after.
    if (before != windows_.end() && !before->second.rows.empty())
        return reader_->following(&before->second.rows.back(), n);
    const auto after = windows_.find(index + 1);
    if (after != windows_.end() && !after->second.rows.empty())
        return reader_->preceding(&after->second.rows.front(), n);
    // The last window is read backwards from the end of the list.
    if (first + n == count_)
        return reader_->preceding(nullptr, n);
    // Far from every window read: the window's first row is found by counting.
    KeysetReader::Row start = reader_->rowAt(first, count_);
    // An empty start row gives an empty window, whose rows then show blank.
    if (start.isEmpty())
        return {};
    std::vector<KeysetReader::Row> rows = reader_->following(&start, n - 1);
    rows.insert(rows.begin(), std::move(start));
    return rows;
}

const SqlListModel::Window &SqlListModel::window(int index) const {
    auto found = windows_.find(index);
    if (found == windows_.end()) {
        // With 16 windows kept, the one with the oldest use stamp is dropped before the new one is
        // read.
        if (int(windows_.size()) >= keptWindows) {
            const auto oldest =
                std::min_element(windows_.begin(), windows_.end(),
                                 [](const auto &a, const auto &b) { return a.second.used < b.second.used; });
            windows_.erase(oldest);
        }
        found = windows_.emplace(index, Window{readWindow(index), 0}).first;
    }
    // Every access stamps the window with a rising counter, which makes the eviction least
    // recently used.
    found->second.used = ++uses_;
    return found->second;
}

const KeysetReader::Row *SqlListModel::row(int row) const {
    if (!reader_ || row < 0 || row >= count_)
        return nullptr;
    const Window *found = nullptr;
    try {
        found = &window(row / windowRows);
    } catch (const KxError &e) {
        // Painting cannot report the failure; the rows stay blank until they are asked for again.
        qWarning("list rows not read: %s", qPrintable(e.message()));
        windows_.erase(row / windowRows);
        return nullptr;
    }
    const size_t at = size_t(row % windowRows);
    // A window shorter than asked for, e.g. when rows went away after the count, gives null for
    // its missing positions.
    return at < found->rows.size() ? &found->rows[at] : nullptr;
}

int SqlListModel::columnOf(const QString &field) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field)
            return i;
    return -1;
}

int SqlListModel::key(int row) const {
    return value(row, keyField_).toInt();
}

int SqlListModel::rowOfKey(int key) const {
    return reader_ ? reader_->positionOf(key, count_) : -1;
}

QVariant SqlListModel::value(int row, const QString &field) const {
    const KeysetReader::Row *found = this->row(row);
    if (!found)
        return {};
    // Field names are looked up in upper case; an unknown field gives an invalid value.
    const int at = reader_->fieldIndex(field.toUpper());
    return at < 0 ? QVariant() : found->value(at);
}

void SqlListModel::setValue(int row, const QString &field, const QVariant &value) {
    // Reading the row first makes sure its window is kept, so the change lands in the cached copy.
    if (!this->row(row))
        return;
    const int at = reader_->fieldIndex(field.toUpper());
    auto found = windows_.find(row / windowRows);
    if (at < 0 || found == windows_.end() || size_t(row % windowRows) >= found->second.rows.size())
        return;
    found->second.rows[size_t(row % windowRows)][at] = value;
    const int column = columnOf(field.toUpper());
    // Only a field shown as a column repaints; other fields change silently.
    if (column >= 0)
        emit dataChanged(index(row, column), index(row, column));
}

QString SqlListModel::displayText(int row, int column) const {
    const ListColumn &c = columns_[column];
    const QVariant v = value(row, c.field);
    // Mark columns show their state through the check only, never as text.
    if (v.isNull() || c.mark)
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return conventions_.dateTime(WallClock::fields(v.toDateTime()));
    // Floating values are shown with one decimal in the chosen conventions.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return conventions_.number(v.toDouble(), 1);
    return VisibleText::of(v.toString());
}

int SqlListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count_;
}

int SqlListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant SqlListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= count_ || index.column() >= columns_.size())
        return {};
    const ListColumn &c = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return displayText(index.row(), index.column());
    case Qt::CheckStateRole: {
        if (!c.mark)
            return {};
        const QVariant v = value(index.row(), c.field);
        // A null mark gives no check state, so MarkDelegate draws no box.
        if (v.isNull())
            return {};
        return v.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        return int(c.alignment);
    case Qt::FontRole: {
        QFont font;
        font.setPixelSize(c.fontPixels);
        return font;
    }
    default:
        return {};
    }
}

QVariant SqlListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].title;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags SqlListModel::flags(const QModelIndex &index) const {
    // Cells can be selected but never edited in place.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void SqlListModel::setTitle(int column, const QString &title) {
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void SqlListModel::setConventions(const DisplayConventions &conventions) {
    conventions_ = conventions;
    // Every cell is repainted so that dates and numbers take the new form.
    if (count_ > 0)
        emit dataChanged(index(0, 0), index(count_ - 1, int(columns_.size()) - 1));
}
