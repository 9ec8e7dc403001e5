#pragma once

#include "PreparedReport.h"

#include <QByteArray>
#include <QHash>
#include <vector>

// Laid-out pages kept in little memory until they are drawn: what drawing needs of each item
// (kind, place, text, look, line width, picture, fill) packed into one block of bytes per page,
// with looks, pictures and fills kept once and referred to by number. Field values, names and
// anchors, which only the data export reads, are not kept. A long report is held this way while
// its page count is learnt, without laying it out a second time.
class RecordedPages {
public:
    void add(const PreparedPage &page);
    int count() const { return int(pages_.size()); }
    // The page as drawing needs it; its block is freed, so each page is taken once.
    PreparedPage take(int index);

private:
    int lookIndex(const std::shared_ptr<const TextLook> &look);
    int imageIndex(const QImage &image);
    int blobIndex(const QByteArray &blob);
    int pictureIndex(const std::shared_ptr<const QPicture> &picture);
    int fillIndex(const BandFill &fill);

    std::vector<QByteArray> pages_;
    std::vector<std::shared_ptr<const TextLook>> looks_;
    QHash<const TextLook *, int> lookIndex_;
    std::vector<QImage> images_;
    QHash<qint64, int> imageIndex_;
    std::vector<QByteArray> blobs_;
    QHash<const char *, int> blobIndex_;
    std::vector<std::shared_ptr<const QPicture>> pictures_;
    std::vector<BandFill> fills_;
};
