#pragma once

#include "ReportDataset.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVector>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// The report's marked objects with their marked results, read ahead by a thread of its own over
// a connection of its own while the report walks the rows already read: a long data export
// spends about as much time reading rows as writing them, and the two then overlap. The two
// datasets stand in for the report's query datasets, with the same names, fields and values.
class MarkedRowsAhead {
public:
    using Row = QVector<QVariant>;

    // `connectionName` names the open connection to read through (copied, not used). Only the
    // fields the report reads are read (the objects' key besides), which spares the database
    // driver converting the others; names are matched as the datasets match them, in any case.
    // `tieOrder` breaks ties in the report's order of objects (QueryTexts::markedObjects).
    MarkedRowsAhead(QString connectionName, int deviceKind, QStringList objectFields,
                    QStringList resultFields, QString tieOrder = {});
    ~MarkedRowsAhead();
    MarkedRowsAhead(const MarkedRowsAhead &) = delete;
    MarkedRowsAhead &operator=(const MarkedRowsAhead &) = delete;

    // Walked by first()/next(); each move puts the object's results into results().
    ReportDataset &objects() { return objects_; }
    ReportDataset &results() { return results_; }
    void setResultDisplayFormat(const QString &field, const QString &format);

private:
    struct Block {
        Row object;
        Row results; // the object's results one after another, each as wide as the columns
    };
    // Rows of one query with its column names; the current row by position.
    class Rows : public ReportDataset {
    public:
        explicit Rows(QString name)
            : name_(std::move(name)) {}
        QString name() const override { return name_; }
        void first() override;
        void next() override;
        bool eof() const override;
        QVariant value(const QString &field) const override;
        QString displayFormat(const QString &field) const override;

        MarkedRowsAhead *objectsOf = nullptr; // objects: moved by the reading ...
        const Row *rows = nullptr;            // ... results: the current object's, row after row
        const QSqlRecord *columns = nullptr;
        std::vector<std::pair<QString, QString>> formats;

    private:
        QString name_;
        size_t position_ = 0;
        mutable std::vector<std::pair<QString, int>> indexOf_;
    };

    void startReading();
    void stopReading();
    void read(const QString &connectionName);
    void readRows(QSqlDatabase &db);
    bool push(Block &&block);
    void finish(const QString &error, bool connectionLost);
    // The next object, false at the end; KxError when reading failed (ConnectionLostError when
    // the connection to the database server broke).
    bool takeNext();
    void objectsFirst();

    QString sourceConnection_;
    int deviceKind_;
    QString tieOrder_;
    QStringList objectFields_;
    QStringList resultFields_;
    Rows objects_{QStringLiteral("frxDBObiekty")};
    Rows results_{QStringLiteral("frxDBWyniki")};

    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> ready_;
    bool finished_ = false;
    bool stopping_ = false;
    QString error_;
    bool connectionLost_ = false; // the error is a broken connection to the database server
    QSqlRecord objectColumns_;
    QSqlRecord resultColumns_;

    Block current_;
    bool atEnd_ = true;
    bool taken_ = false; // an object was taken since reading started
    const Row noResults_;
};
