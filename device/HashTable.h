#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// A string-keyed hash table of untyped values: 16384 buckets, each a doubly linked chain of
// entries, newest entry first. The event thread's registry of the bridge wrappers uses it.
class HashTable {
public:
    struct Entry {
        Entry *next = nullptr;
        Entry *prev = nullptr;
        int32_t bucket = 0;
        QString key;
        void *value = nullptr;
    };

    static constexpr int bucketCount = 16384;
    // Bucket of a key, 0 to 16383.
    static int32_t bucketOf(const QString &key);

    HashTable();
    // Frees every entry still in the table.
    ~HashTable();
    HashTable(const HashTable &) = delete;
    HashTable &operator=(const HashTable &) = delete;

    void add(const QString &key, void *value);
    // Unlinks and frees the first entry with this key; an absent key changes nothing.
    void remove(const QString &key);
    void *find(const QString &key) const;

    // The newest entry of a bucket's chain, null when the bucket is empty.
    const Entry *chain(int32_t bucket) const { return buckets_[bucket]; }

private:
    Entry *findEntry(const QString &key) const;

    std::unique_ptr<Entry *[]> buckets_;
};
