/*
 * Implements the chained table. A key's bucket comes from a shift-and-XOR hash of its characters'
 * low bytes. add() pushes at the front of that chain without checking for duplicates, and lookups
 * walk the chain and stop at the first equal key, so the newest entry for a key shadows older ones
 * until it is removed.
 */
#include "HashTable.h"

int32_t HashTable::bucketOf(const QString &key) {
    uint32_t h = 0;
    for (const QChar c : key)
        h = (h << 6) ^ (c.unicode() & 0xFFu);
    // Folds the high half into the low half and keeps 14 bits. For "AB": 0x1002 ^ 0 = 0x1002,
    // which is bucket 4098.
    return int32_t((h ^ (h >> 16)) & 0x3FFFu);
}

HashTable::HashTable()
    : buckets_(new Entry *[bucketCount]()) {}

HashTable::~HashTable() {
    for (int bucket = 0; bucket < bucketCount; ++bucket) {
        Entry *entry = buckets_[bucket];
        while (entry) {
            Entry *next = entry->next;
            delete entry;
            entry = next;
        }
    }
}

void HashTable::add(const QString &key, void *value) {
    auto *entry = new Entry;
    entry->bucket = bucketOf(key);
    entry->key = key;
    entry->value = value;
    entry->next = buckets_[entry->bucket];
    if (entry->next)
        entry->next->prev = entry;
    buckets_[entry->bucket] = entry;
}

void HashTable::remove(const QString &key) {
    Entry *entry = findEntry(key);
    if (!entry)
        return;
    // Only the head has no prev. Removing it moves the bucket's head on to the next entry, whose
    // prev then becomes null.
    if (buckets_[entry->bucket] == entry)
        buckets_[entry->bucket] = entry->next;
    if (entry->prev)
        entry->prev->next = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
    delete entry;
}

void *HashTable::find(const QString &key) const {
    const Entry *entry = findEntry(key);
    return entry ? entry->value : nullptr;
}

HashTable::Entry *HashTable::findEntry(const QString &key) const {
    for (Entry *entry = buckets_[bucketOf(key)]; entry; entry = entry->next) {
        if (entry->key == key)
            return entry;
    }
    return nullptr;
}
