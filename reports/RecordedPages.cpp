/*
 * Packs each laid-out page into one byte block and unpacks it again, with looks, images, byte
 * blocks, pictures and fills held in side tables and referred to by index. add() writes a count,
 * then for each item its kind, rectangle and kind-specific fields; take() must read the same
 * fields in the same order, so a change to one must be mirrored in the other. The blocks hold raw
 * native values (doubles, QChar units), so they are meant to be read back only by the same running
 * program.
 */
#include "RecordedPages.h"

#include <cstring>

namespace {

// Appends the value's raw bytes in the machine's byte order; only trivially copyable values belong
// here.
template <typename Value> void put(QByteArray &out, const Value &value) {
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// memcpy reads a value at any byte offset in the block, where a cast pointer could be misaligned;
// `in` then moves past it.
template <typename Value> Value get(const char *&in) {
    Value value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

// Reads the four doubles in the order add() writes them: x, y, width, height.
QRectF getRect(const char *&in) {
    const double x = get<double>(in);
    const double y = get<double>(in);
    const double w = get<double>(in);
    const double h = get<double>(in);
    return QRectF(x, y, w, h);
}

// The value's number among those kept, keeping it when it is new; `key` tells equal values.
template <typename Key, typename Value>
int keptOnce(const Key &key, const Value &value, QHash<Key, int> &numbers, std::vector<Value> &kept) {
    // For example, the first look seen gets 0 and is stored; the same key again returns 0 without
    // storing; a second distinct key gets 1.
    auto found = numbers.constFind(key);
    if (found != numbers.constEnd())
        return *found;
    kept.push_back(value);
    return *numbers.insert(key, int(kept.size()) - 1);
}

} // namespace

void RecordedPages::add(const PreparedPage &page) {
    QByteArray bytes;
    // The item count comes first so take() can size the item vector before reading.
    put(bytes, quint32(page.items.size()));
    for (const PreparedItem &item : page.items) {
        put(bytes, quint8(item.kind));
        put(bytes, item.rectMm.x());
        put(bytes, item.rectMm.y());
        put(bytes, item.rectMm.width());
        put(bytes, item.rectMm.height());
        switch (item.kind) {
        case PreparedItem::Kind::Text:
            put(bytes, qint32(lookIndex(item.look)));
            put(bytes, item.lineWidth);
            put(bytes, qint32(item.text.size()));
            // The text goes in as its UTF-16 code units after their count; "ab" stores 2, then
            // four bytes.
            bytes.append(reinterpret_cast<const char *>(item.text.constData()),
                         item.text.size() * qsizetype(sizeof(QChar)));
            break;
        case PreparedItem::Kind::Image:
            // Both indexes are always written; -1 marks a null image or empty bytes, and take()
            // then leaves that member at its default.
            put(bytes, qint32(imageIndex(item.image)));
            put(bytes, qint32(blobIndex(item.imageData)));
            break;
        case PreparedItem::Kind::Picture:
            put(bytes, qint32(pictureIndex(item.picture)));
            break;
        case PreparedItem::Kind::Fill:
            put(bytes, qint32(fillIndex(item.fill)));
            break;
        }
    }
    // Drops spare capacity, since each block is kept until take() and a long report holds many.
    bytes.squeeze();
    pages_.push_back(std::move(bytes));
}

PreparedPage RecordedPages::take(int index) {
    // The stored block is swapped for an empty one, so its memory is released when this copy ends;
    // a page can be taken only once.
    const QByteArray bytes = std::exchange(pages_.at(index), QByteArray());
    const char *in = bytes.constData();
    PreparedPage page;
    page.items.resize(get<quint32>(in));
    for (PreparedItem &item : page.items) {
        item.kind = PreparedItem::Kind(get<quint8>(in));
        item.rectMm = getRect(in);
        switch (item.kind) {
        case PreparedItem::Kind::Text: {
            item.look = looks_.at(get<qint32>(in));
            item.lineWidth = get<double>(in);
            const qint32 length = get<qint32>(in);
            // The text is sized first, then filled directly with the stored code units.
            item.text.resize(length);
            std::memcpy(item.text.data(), in, length * sizeof(QChar));
            in += length * sizeof(QChar);
            break;
        }
        case PreparedItem::Kind::Image: {
            const qint32 image = get<qint32>(in);
            const qint32 blob = get<qint32>(in);
            if (image >= 0)
                item.image = images_.at(image);
            if (blob >= 0)
                item.imageData = blobs_.at(blob);
            break;
        }
        case PreparedItem::Kind::Picture:
            item.picture = pictures_.at(get<qint32>(in));
            break;
        case PreparedItem::Kind::Fill:
            item.fill = fills_.at(get<qint32>(in));
            break;
        }
    }
    return page;
}

int RecordedPages::lookIndex(const std::shared_ptr<const TextLook> &look) {
    return keptOnce(look.get(), look, lookIndex_, looks_);
}

int RecordedPages::imageIndex(const QImage &image) {
    // Images are told apart by cacheKey, which copies of one QImage share; a null image is not
    // stored.
    return image.isNull() ? -1 : keptOnce(image.cacheKey(), image, imageIndex_, images_);
}

// Records share their pictures' bytes (equal pictures are one block), so the block's address
// names the picture.
int RecordedPages::blobIndex(const QByteArray &blob) {
    return blob.isEmpty() ? -1 : keptOnce(blob.constData(), blob, blobIndex_, blobs_);
}

// Each call appends, so every picture item gets its own slot, even when items share one QPicture.
int RecordedPages::pictureIndex(const std::shared_ptr<const QPicture> &picture) {
    pictures_.push_back(picture);
    return int(pictures_.size()) - 1;
}

int RecordedPages::fillIndex(const BandFill &fill) {
    // Fills count as equal when kind and both edges match; the search runs over the fills kept so
    // far.
    for (size_t i = 0; i < fills_.size(); ++i)
        if (fills_[i].kind == fill.kind && fills_[i].top == fill.top && fills_[i].bottom == fill.bottom)
            return int(i);
    fills_.push_back(fill);
    return int(fills_.size()) - 1;
}
