/*
 * Builds the workbook's SST while cells ask for string indices. indexOf gives out indices, and
 * each new text is appended to the record being filled. When a record fills, nextRecord ends it:
 * the first one (the SST itself) stays in memory, and the CONTINUE records go to a temporary file.
 * finish() ends the last record and patches the counts into the SST header. byteSize() and write()
 * are meant for after finish(). write() takes the records' stream position so that EXTSST can give
 * absolute offsets.
 */
#include "XlsSharedStrings.h"

#include "BiffBytes.h"
#include "BufferedFileWriter.h"

namespace {

constexpr quint16 recSst = 0x00FC;
constexpr quint16 recExtsst = 0x00FF;
constexpr int maxBuckets = 128; // what readers allow in EXTSST
constexpr int minStringsPerBucket = 8;
// The most remembered string positions; beyond this, add() halves the list.
constexpr int keptBuckets = 1024;
// About 10 MB of texts and their entries for the usual short texts.
constexpr int maxKnownTexts = 1 << 17;

} // namespace

// The two zero counts sit at bytes 4 and 8 of the record, right after its 4-byte header, where
// finish() patches them.
XlsSharedStrings::XlsSharedStrings() {
    BiffBytes b(record_);
    b.beginRecord(recSst);
    b.u32(0); // references and unique strings, filled in by finish()
    b.u32(0);
}

// Every call counts as a reference, repeats included. After the table is cleared, a returning text
// gets a new index, so unique_ counts entries written, not distinct texts.
quint32 XlsSharedStrings::indexOf(const QString &text) {
    ++references_;
    const auto found = known_.constFind(text);
    if (found != known_.constEnd())
        return found.value();
    if (known_.size() >= maxKnownTexts)
        known_.clear();
    const quint32 index = unique_;
    known_.insert(text, index);
    add(text);
    return index;
}

// finishedBytes_ sums every ended record, headers included, so bucket offsets count from the SST
// record's start.
void XlsSharedStrings::nextRecord() {
    BiffBytes(record_).finishRecord(0);
    if (first_.isEmpty())
        first_ = record_;
    else
        continued_.append(record_);
    finishedBytes_ += record_.size();
    record_.resize(0);
    BiffBytes(record_).beginRecord(BiffBytes::recContinue);
}

void XlsSharedStrings::add(const QString &text) {
    BiffBytes b(record_);
    const auto used = [&] { return int(record_.size()) - 4; };
    const bool oneByte = BiffBytes::fitsOneByte(text);
    const int charSize = oneByte ? 1 : 2;
    // A string's header is never split from its first characters.
    if (used() + 3 > BiffBytes::maxRecordData)
        nextRecord();
    // Example: when the 1025th position is kept, 513 remain (entries 0, 2, …, 1024) and the step
    // goes from 8 to 16. These are exactly the strings at multiples of the new step.
    if (unique_ % step_ == 0) {
        buckets_.append({finishedBytes_ + record_.size(), quint16(record_.size())});
        if (buckets_.size() > keptBuckets) {
            // Every other one is kept: the step doubles.
            for (int i = 0; i < buckets_.size() / 2 + buckets_.size() % 2; ++i)
                buckets_[i] = buckets_[2 * i];
            buckets_.resize(buckets_.size() / 2 + buckets_.size() % 2);
            step_ *= 2;
        }
    }
    ++unique_;
    b.u16(quint16(text.size()));
    b.u8(oneByte ? 0 : 1);
    int done = 0;
    while (done < text.size()) {
        // Room counts whole characters, so a two-byte character is never split across records. The
        // new record's repeated flag byte leaves 8223 bytes: 8223 one-byte or 4111 two-byte
        // characters.
        int room = (BiffBytes::maxRecordData - used()) / charSize;
        if (room == 0) {
            nextRecord();
            b.u8(oneByte ? 0 : 1); // a string continued in a new record repeats its width flag
            room = (BiffBytes::maxRecordData - 1) / charSize;
        }
        const int count = qMin(room, int(text.size()) - done);
        b.chars(text, done, count, oneByte);
        done += count;
    }
}

void XlsSharedStrings::finish() {
    // An SST record is written even when no string was added.
    if (record_.size() > 4 || first_.isEmpty())
        nextRecord();
    record_.clear();
    qToLittleEndian(references_, first_.data() + 4);
    qToLittleEndian(unique_, first_.data() + 8);
    known_.clear();
}

// At most 128 buckets, each a multiple of the step at which string positions were kept.
int XlsSharedStrings::stringsPerBucket() const {
    // Example: 2000 strings at step 8 give max(8, 16) = 16, already a multiple of 8. Rounding up
    // to the step makes every bucket start a kept position.
    const int needed = qMax<int>(minStringsPerBucket, int((unique_ + maxBuckets - 1) / maxBuckets));
    return (needed + step_ - 1) / step_ * step_;
}

qint64 XlsSharedStrings::byteSize() const {
    const int perBucket = stringsPerBucket();
    const qint64 buckets = (qint64(unique_) + perBucket - 1) / perBucket;
    // The EXTSST adds its 4-byte header, a 2-byte count and 8 bytes per bucket.
    return finishedBytes_ + 4 + 2 + buckets * 8;
}

QByteArray XlsSharedStrings::extSst(quint32 streamPosition) const {
    QByteArray out;
    BiffBytes b(out);
    const int ext = b.beginRecord(recExtsst);
    const int perBucket = stringsPerBucket();
    b.u16(quint16(perBucket));
    // Takes every (perBucket / step_)-th kept position, one per bucket.
    for (int i = 0; i < buckets_.size(); i += perBucket / step_) {
        b.u32(quint32(streamPosition + buckets_.at(i).offset));
        b.u16(buckets_.at(i).recordOffset);
        b.u16(0);
    }
    b.finishRecord(ext);
    return out;
}

bool XlsSharedStrings::write(BufferedFileWriter &output, quint32 streamPosition) {
    output.write(first_);
    if (!continued_.copyTo(output, 0, continued_.size()))
        return false;
    output.write(extSst(streamPosition));
    return true;
}
