/*
 * Wraps one zlib deflate stream whose output is passed on in chunks of up to 256 KiB through the
 * output callback. add() runs the CRC-32 and the uncompressed count over the raw input. run()
 * counts every compressed byte it hands on, so the three figures are final after finish().
 */
#include "Deflater.h"

#include <zlib.h>

namespace {
// The fastest level: repetitive XML loses little size by it.
constexpr int compressionLevel = 1;
constexpr int outputChunk = 256 * 1024;
} // namespace

Deflater::Deflater(Output output)
    : output_(std::move(output))
    , stream_(new z_stream())
    , out_(outputChunk, Qt::Uninitialized)
    , crc_(quint32(crc32(0, nullptr, 0))) {
    // Negative window bits: raw deflate, without the zlib header and trailer.
    deflateInit2(stream_, compressionLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
}

Deflater::~Deflater() {
    deflateEnd(stream_);
    delete stream_;
}

void Deflater::run(int flush) {
    // zlib stops when the output chunk is full. A chunk that comes back completely full means
    // there may be more output, so the loop runs again; a partly filled chunk means all input was
    // taken.
    do {
        stream_->next_out = reinterpret_cast<Bytef *>(out_.data());
        stream_->avail_out = uInt(out_.size());
        deflate(stream_, flush);
        const qint64 made = out_.size() - qint64(stream_->avail_out);
        compressedSize_ += quint64(made);
        if (made > 0)
            output_(out_.constData(), made);
    } while (stream_->avail_out == 0);
}

void Deflater::add(const char *data, qint64 size) {
    // Empty input is skipped, so it neither changes the CRC nor starts a deflate call.
    if (size <= 0)
        return;
    crc_ = quint32(crc32_z(crc_, reinterpret_cast<const Bytef *>(data), size_t(size)));
    size_ += quint64(size);
    stream_->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream_->avail_in = uInt(size);
    run(Z_NO_FLUSH);
}

void Deflater::finish(bool last) {
    // Clears any input left from earlier calls before flushing. The sync flush ends on a byte
    // boundary without a final block; Z_FINISH closes the stream.
    stream_->avail_in = 0;
    run(last ? Z_FINISH : Z_SYNC_FLUSH);
}
