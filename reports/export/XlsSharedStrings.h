#pragma once

#include "SpillFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

class BufferedFileWriter;

// The workbook's shared strings (SST with its CONTINUE records, then EXTSST), gathered while the
// cells are written, in the order the cells ask for them. The records go to a temporary file as
// they fill up. Texts are found again while the table of those seen stays small; a large table is
// forgotten and its texts are added anew when they come back (readers accept repeats), so memory
// stays bounded however many distinct texts there are.
class XlsSharedStrings {
public:
    XlsSharedStrings();

    // The text's index in the table, adding it when it is not known.
    quint32 indexOf(const QString &text);
    // Ends the last record; the counts and sizes are then known.
    void finish();
    // The bytes write() gives: the SST, CONTINUE and EXTSST records.
    qint64 byteSize() const;
    // Writes the records; streamPosition is where they start in the workbook stream. False when
    // the temporary file failed, with error() saying why.
    bool write(BufferedFileWriter &output, quint32 streamPosition);
    QString error() const { return continued_.error(); }

private:
    struct Bucket {
        qint64 offset;        // of the string, from the SST record's start
        quint16 recordOffset; // of the string within its record, header included
    };

    void add(const QString &text);
    void nextRecord();
    QByteArray extSst(quint32 streamPosition) const;
    int stringsPerBucket() const;

    QHash<QString, quint32> known_;
    QByteArray first_;    // the SST record, whose counts are filled in at the end
    SpillFile continued_; // the CONTINUE records after it
    QByteArray record_;   // the record being filled
    qint64 finishedBytes_ = 0;
    quint32 references_ = 0;
    quint32 unique_ = 0;
    // Where every step_-th string starts, for EXTSST; the step doubles as the list grows.
    QVector<Bucket> buckets_;
    int step_ = 8;
};
