/*
 * Builds a zip archive in memory with libzip. Entries are queued either as buffer sources over
 * given bytes or as function sources that pull chunks, and nothing is read or compressed until
 * finish() closes the archive. zip_close writes the archive into a buffer source that is kept
 * alive past the close, and finish() then reads it back into a byte array. The first failure is
 * kept in error, and every later add or finish returns early once it is set. The bytes and Stream
 * states live in lists because libzip holds pointers to them until the close.
 */
#include "ZipPackage.h"

#include <zip.h>

#include <cstring>
#include <ctime>

namespace {
// libzip would otherwise use its slowest level; a fast level costs little size on repetitive XML.
constexpr zip_uint32_t compressionLevel = 1;
} // namespace

// The reading state of one streamed entry: the current chunk and how much of it libzip has taken.
// error is what ZIP_SOURCE_ERROR reports.
struct ZipPackage::Stream {
    ChunkSource next;
    std::function<void()> rewind;
    QByteArray chunk;
    qsizetype offset = 0;
    zip_error_t error;
};

namespace {

zip_int64_t streamCallback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command) {
    auto *stream = static_cast<ZipPackage::Stream *>(state);
    switch (command) {
    // Each open starts a fresh pass: the caller's rewind runs and any leftover chunk is dropped.
    case ZIP_SOURCE_OPEN:
        stream->rewind();
        stream->chunk.clear();
        stream->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        zip_uint64_t given = 0;
        auto *out = static_cast<char *>(data);
        // Fills libzip's buffer from as many chunks as needed. An empty chunk ends the content and
        // returns a short count, or 0 once nothing is left, which libzip takes as the end of data.
        while (given < length) {
            if (stream->offset >= stream->chunk.size()) {
                stream->chunk = stream->next();
                stream->offset = 0;
                if (stream->chunk.isEmpty())
                    break;
            }
            const zip_uint64_t count =
                qMin<zip_uint64_t>(length - given, zip_uint64_t(stream->chunk.size() - stream->offset));
            memcpy(out + given, stream->chunk.constData() + stream->offset, count);
            given += count;
            stream->offset += qsizetype(count);
        }
        return zip_int64_t(given);
    }
    case ZIP_SOURCE_CLOSE:
        stream->chunk.clear();
        return 0;
    // Only the modification time is given. With the size and CRC unknown, libzip learns them while
    // reading.
    case ZIP_SOURCE_STAT: {
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->mtime = time(nullptr);
        stat->valid |= ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&stream->error, data, length);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    // Any command not in the bitmap is refused with ZIP_ER_OPNOTSUPP.
    default:
        zip_error_set(&stream->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

QString describe(zip_error_t *error) {
    return QString::fromUtf8(zip_error_strerror(error));
}

} // namespace

ZipPackage::ZipPackage() {
    zip_error_t openError;
    zip_error_init(&openError);
    // An empty buffer source receives the archive, and ZIP_TRUNCATE starts it empty.
    target = zip_source_buffer_create(nullptr, 0, 0, &openError);
    if (target) {
        archive = zip_open_from_source(target, ZIP_TRUNCATE, &openError);
        // zip_source_keep adds a reference, so the buffer outlives zip_close, which releases the
        // archive's own reference.
        if (archive)
            zip_source_keep(target);
    }
    if (!archive)
        fail(describe(&openError));
    zip_error_fini(&openError);
}

// archive is non-null only when finish() did not close it, so an unclosed archive is discarded
// without being written.
ZipPackage::~ZipPackage() {
    if (archive)
        zip_discard(archive);
    if (target)
        zip_source_free(target);
    for (Stream &stream : streams)
        zip_error_fini(&stream.error);
}

void ZipPackage::fail(const QString &what) {
    if (error.isEmpty())
        error = what;
}

bool ZipPackage::addSource(const QString &name, zip_source *source, bool compress) {
    if (!source) {
        fail(QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    // Names are stored as UTF-8 and flagged as such.
    const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A failed zip_file_add leaves the source with the caller, so it is freed here; after
        // success the archive owns it.
        zip_source_free(source);
        fail(QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 compress ? compressionLevel : 0) != 0) {
        fail(QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    return true;
}

void ZipPackage::addBytes(const QString &name, const QByteArray &bytes, bool compress) {
    if (!archive || !error.isEmpty())
        return;
    // The copy in the list stays at one address while libzip reads it during the close.
    keptBytes.push_back(bytes);
    const QByteArray &kept = keptBytes.back();
    addSource(name, zip_source_buffer(archive, kept.constData(), zip_uint64_t(kept.size()), 0), compress);
}

void ZipPackage::addStream(const QString &name, ChunkSource next, std::function<void()> rewind) {
    if (!archive || !error.isEmpty())
        return;
    // The Stream must be in the list before its address goes to libzip, and list elements never
    // move.
    streams.push_back(Stream{std::move(next), std::move(rewind), QByteArray(), 0, {}});
    Stream &stream = streams.back();
    zip_error_init(&stream.error);
    // Streamed entries are always deflated.
    addSource(name, zip_source_function(archive, streamCallback, &stream), true);
}

bool ZipPackage::finish(QByteArray &bytes) {
    if (!archive || !error.isEmpty())
        return false;
    if (zip_close(archive) != 0) {
        fail(QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    // On success zip_close has freed the archive, and clearing the pointer keeps the destructor
    // from discarding it.
    archive = nullptr;
    if (zip_source_open(target) != 0) {
        fail(describe(zip_source_error(target)));
        return false;
    }
    char chunk[65536];
    zip_int64_t got = 0;
    // Reads the written archive in 64 KiB pieces. got is 0 at the end and negative on an error.
    while ((got = zip_source_read(target, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, qsizetype(got));
    if (got < 0)
        fail(describe(zip_source_error(target)));
    zip_source_close(target);
    // True only when the read reached the end without an error.
    return got == 0;
}
