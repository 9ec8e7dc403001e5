#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <list>

struct zip;
struct zip_source;

// A zip archive built in memory through libzip. Entries are written in the order they are added.
class ZipPackage {
public:
    // Gives the next part of an entry's content; empty when the content is complete.
    using ChunkSource = std::function<QByteArray()>;

    ZipPackage();
    ~ZipPackage();
    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    // Failed additions are remembered; finish() reports them.
    void addBytes(const QString &name, const QByteArray &bytes, bool compress);
    // The content is pulled part by part while the archive is written, never held whole.
    // rewind is called before each pass over the content.
    void addStream(const QString &name, ChunkSource next, std::function<void()> rewind);

    // Writes the archive; on success its bytes are in archive, else errorText() says why.
    bool finish(QByteArray &archive);
    QString errorText() const { return error; }

    // State of one streamed entry, used by libzip's callback.
    struct Stream;

private:
    bool addSource(const QString &name, zip_source *source, bool compress);
    void fail(const QString &what);

    zip_source *target = nullptr;
    zip *archive = nullptr;
    std::list<QByteArray> keptBytes;
    std::list<Stream> streams;
    QString error;
};
