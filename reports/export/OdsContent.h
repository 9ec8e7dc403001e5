#pragma once

#include "ExportGrid.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

class QImage;

// The content.xml of an OpenDocument spreadsheet, made row by row so that no row is held: each
// row's XML as it comes, then the head (its styles depend on the pictures met in the rows) and
// the tail once every row is in. Each distinct picture is encoded once as PNG and kept for the
// package.
class OdsContent {
public:
    struct Picture {
        QString path;
        QByteArray png;
    };

    // The columns and their widths come from `columns`; its rows are not read.
    explicit OdsContent(const ExportGrid &columns);

    // Appends the row's XML to out.
    void appendRow(const ExportRow &row, QByteArray &out);
    // The document before the first row, given the rows added.
    QByteArray head() const;
    // The document after the last row.
    QByteArray tail() const;

    const std::vector<Picture> &pictures() const { return pictureFiles; }

private:
    QByteArray rowStyle(const ExportRow &row);
    QString picturePath(const QImage &image);

    const ExportGrid &columns;
    std::vector<Picture> pictureFiles;
    QHash<qint64, QString> pathByImage;
    QHash<QByteArray, QByteArray> styleByHeight;
    QHash<QByteArray, QByteArray> rowHeightByStyle;
    qint64 rows = 0;
    int frames = 0;
};
