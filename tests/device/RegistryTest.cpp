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
        QTest::newRow("wide character") << QStringLiteral("\u0141") << hashString("A");
        QTest::newRow("long address") << "140737488355328" << hashString("140737488355328");
    }
    void hashValues() {
        QFETCH(QString, key);
        QFETCH(int, bucket);
        QCOMPARE(hashString(key), bucket);
        QVERIFY(hashString(key) >= 0 && hashString(key) < hashTableSize);
    }

    void collidingKeysStayReachable() {
        // Find two more keys that share the bucket of "abc".
        QStringList sameBucket{"abc"};
        for (int i = 0; sameBucket.size() < 3; ++i) {
            const QString key = QString::number(i);
            if (hashString(key) == hashString("abc"))
                sameBucket.append(key);
        }
        thashtable table = hashCreate();
        int values[3] = {};
        for (int i = 0; i < 3; ++i)
            hashAdd(table, sameBucket[i], &values[i]);
        QVERIFY(table[hashString("abc")]->s == sameBucket[2]); // newest first
        for (int i = 0; i < 3; ++i)
            QCOMPARE(hashFind(table, sameBucket[i]), static_cast<void *>(&values[i]));

        hashRemove(table, sameBucket[1]); // the middle of the chain
        QVERIFY(hashFind(table, sameBucket[1]) == nullptr);
        QCOMPARE(hashFind(table, sameBucket[0]), static_cast<void *>(&values[0]));
        QCOMPARE(hashFind(table, sameBucket[2]), static_cast<void *>(&values[2]));

        hashRemove(table, sameBucket[2]); // the head
        QCOMPARE(hashFind(table, sameBucket[0]), static_cast<void *>(&values[0]));
        QVERIFY(table[hashString("abc")]->prev == nullptr);

        hashRemove(table, "not there");
        hashRemove(table, sameBucket[2]);
        QCOMPARE(hashFind(table, sameBucket[0]), static_cast<void *>(&values[0]));
        hashRemove(table, sameBucket[0]);
        QVERIFY(table[hashString("abc")] == nullptr);
        hashDestroy(table);
    }
};

KX_DEVICE_TEST(RegistryTest)
#include "RegistryTest.moc"
