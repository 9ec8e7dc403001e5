#include "HashTable.h"

namespace {

thashitem *findItem(thashtable table, const QString &key) {
    for (tlinklist *node = table[hashString(key)]; node; node = node->next) {
        auto *item = static_cast<thashitem *>(node);
        if (item->s == key)
            return item;
    }
    return nullptr;
}

} // namespace

int32_t hashString(const QString &key) {
    uint32_t h = 0;
    for (const QChar c : key)
        h = (h << 6) ^ (c.unicode() & 0xFFu);
    return int32_t((h ^ (h >> 16)) & 0x3FFFu);
}

thashtable hashCreate() {
    return new thashitem *[hashTableSize]();
}

void hashDestroy(thashtable table) {
    if (!table)
        return;
    for (int bucket = 0; bucket < hashTableSize; ++bucket) {
        tlinklist *node = table[bucket];
        while (node) {
            tlinklist *next = node->next;
            delete node;
            node = next;
        }
    }
    delete[] table;
}

void hashAdd(thashtable table, const QString &key, void *value) {
    auto *item = new thashitem;
    item->hash = hashString(key);
    item->s = key;
    item->p = value;
    item->next = table[item->hash];
    if (item->next)
        item->next->prev = item;
    table[item->hash] = item;
}

void hashRemove(thashtable table, const QString &key) {
    thashitem *item = findItem(table, key);
    if (!item)
        return;
    if (table[item->hash] == item)
        table[item->hash] = static_cast<thashitem *>(item->next);
    if (item->prev)
        item->prev->next = item->next;
    if (item->next)
        item->next->prev = item->prev;
    delete item;
}

void *hashFind(thashtable table, const QString &key) {
    thashitem *item = findItem(table, key);
    return item ? item->p : nullptr;
}
