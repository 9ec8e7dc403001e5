/*
 * Checks the HashTable used as the wrapper registry. It checks fixed bucket numbers for a few
 * keys, that every bucket lies inside bucketCount, and that keys sharing one bucket are chained
 * newest first. Each chained key must be findable and removable without losing the others.
 */
#include "DeviceTestMain.h"
#include "HashTable.h"

#include <QTest>

// The wrapper registry: bucket values, chains of colliding keys, removal.
class RegistryTest : public QObject {
    Q_OBJECT

private slots:
    void hashValues_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("bucket");
        QTest::newRow("abc") << "abc" << 2277;
        QTest::newRow("12345678") << "12345678" << 6447;
        QTest::newRow("empty") << "" << 0;
        // Only the low 8 bits of a character count: U+0141 hashes like 0x41 ("A").
        QTest::newRow("wide character") << QStringLiteral("\u0141") << HashTable::bucketOf("A");
        // The expected value comes from bucketOf itself, so this row only feeds a long key to the
        // range check below.
        QTest::newRow("long address") << "140737488355328" << HashTable::bucketOf("140737488355328");
    }
    void hashValues() {
        QFETCH(QString, key);
        QFETCH(int, bucket);
        QCOMPARE(HashTable::bucketOf(key), bucket);
        QVERIFY(HashTable::bucketOf(key) >= 0 && HashTable::bucketOf(key) < HashTable::bucketCount);
    }

    void collidingKeysStayReachable() {
        // Find two more keys that share the bucket of "abc".
        QStringList sameBucket{"abc"};
        // Tries the decimal strings 0, 1, 2 and onward until two of them land in the bucket of
        // "abc". The loop ends only when such keys turn up.
        for (int i = 0; sameBucket.size() < 3; ++i) {
            const QString key = QString::number(i);
            if (HashTable::bucketOf(key) == HashTable::bucketOf("abc"))
                sameBucket.append(key);
        }
        HashTable table;
        int values[3] = {};
        for (int i = 0; i < 3; ++i)
            table.add(sameBucket[i], &values[i]);
        QVERIFY(table.chain(HashTable::bucketOf("abc"))->key == sameBucket[2]); // newest first
        for (int i = 0; i < 3; ++i)
            QCOMPARE(table.find(sameBucket[i]), static_cast<void *>(&values[i]));

        table.remove(sameBucket[1]); // the middle of the chain
        QVERIFY(table.find(sameBucket[1]) == nullptr);
        QCOMPARE(table.find(sameBucket[0]), static_cast<void *>(&values[0]));
        QCOMPARE(table.find(sameBucket[2]), static_cast<void *>(&values[2]));

        table.remove(sameBucket[2]); // the head
        QCOMPARE(table.find(sameBucket[0]), static_cast<void *>(&values[0]));
        // After the head is removed, the remaining entry becomes the head and must have no
        // backward link.
        QVERIFY(table.chain(HashTable::bucketOf("abc"))->prev == nullptr);

        // Removing an absent key, or one already removed, must leave the chain intact.
        table.remove("not there");
        table.remove(sameBucket[2]);
        QCOMPARE(table.find(sameBucket[0]), static_cast<void *>(&values[0]));
        table.remove(sameBucket[0]);
        QVERIFY(table.chain(HashTable::bucketOf("abc")) == nullptr);
    }
};

KX_DEVICE_TEST(RegistryTest)
#include "RegistryTest.moc"
