#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

class ExportGrid;
class QImage;

// The content.xml of an OpenDocument spreadsheet for a grid, produced in chunks so that a large
// grid is never held as one document in memory. Pictures are encoded as PNG up front (one file
// per distinct image) so the package can list them before the content is streamed.
class OdsContent {
public:
    struct Picture {
        QString path;
        QByteArray png;
    };

    explicit OdsContent(const ExportGrid &grid);

    const std::vector<Picture> &pictures() const { return pictureFiles; }

    // Starts over from the beginning of the document.
    void rewind();
    // The next part of the document; empty once everything has been given out.
    QByteArray nextChunk();

private:
    QByteArray header() const;
    void appendRow(QByteArray &out, int row);
    void appendCell(QByteArray &out, const QByteArray &cellXml, int row, int column);
    QString picturePath(const QImage &image);

    const ExportGrid &grid;
    std::vector<Picture> pictureFiles;
    QHash<qint64, QString> pathByImage;
    QHash<int, QByteArray> rowStyleByRow;
    QHash<QByteArray, QByteArray> rowHeightByStyle;
    int nextRow = -1; // -1: the header comes next
    bool finished = false;
    int frames = 0;
};
