#pragma once

#include "blinklist.h"

#include <QString>
#include <cstdint>

// One entry of a string-keyed hash table; each bucket is a chain, newest entry first.
class thashitem : public tlinklist {
public:
    int32_t hash = 0;
    QString s;
    void *p = nullptr;
};

constexpr int hashTableSize = 16384;
using thashtable = thashitem **;

// Bucket of a key, 0 to 16383.
int32_t hashString(const QString &key);

thashtable hashCreate();
// Frees the bucket array and every entry still in it.
void hashDestroy(thashtable table);
void hashAdd(thashtable table, const QString &key, void *value);
// Unlinks and frees the first entry with this key; an absent key changes nothing.
void hashRemove(thashtable table, const QString &key);
void *hashFind(thashtable table, const QString &key);
