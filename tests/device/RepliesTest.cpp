/*
 * Table-driven checks of the DeviceReplies decoders on raw byte spans: 9-byte result records,
 * 25-byte object records, the identification reply and the end marker of the object list. Each
 * test fetches a row, decodes it with an explicit length and compares the optional result. The
 * remaining columns are read only for rows expected to decode. A separate test passes lengths one
 * byte short to show that the given length decides acceptance. Decoded object names are also
 * re-encoded with Windows-1250 to confirm they map back to the record's bytes.
 */
#include "DeviceReplies.h"
#include "DeviceTestMain.h"
#include "WindowsCodePage.h"

#include <QTest>

using namespace DeviceReplies;

// The reply decoders over tables of records.
class RepliesTest : public QObject {
    Q_OBJECT

private slots:
    void resultRecords_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("dane3");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<float>("value");
        // Expected times are built in UTC.
        const auto at = [](int y, int mo, int d, int h, int mi, int s) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
        };
        QTest::newRow("worked example") << QByteArray::fromHex("020100CF2AAF6D8601") << true << 258
                                        << at(2020, 6, 15, 13, 45, 30) << 390.0f;
        // These two rows sit at the edges of the value bytes and expect -1 and -32768.
        QTest::newRow("value FF FF") << QByteArray::fromHex("FFFFFF21280000FFFF") << true << 16777215
                                     << at(2019, 1, 1, 0, 0, 0) << -1.0f;
        QTest::newRow("value 00 80") << QByteArray::fromHex("00000021280000"
                                                            "0080")
                                     << true << 0 << at(2019, 1, 1, 0, 0, 0) << -32768.0f;
        // The rows from here probe calendar and clock limits. A leap day and 23:59:58 decode. A
        // leap day in a common year, month 0 or 13, day 0, 31 April, seconds fields 30 and 31,
        // minute 60 and hour 24 must be refused.
        QTest::newRow("29 Feb leap year")
            << QByteArray::fromHex("0000005D2A00000100") << true << 0 << at(2020, 2, 29, 0, 0, 0) << 1.0f;
        QTest::newRow("last second 23:59:58")
            << QByteArray::fromHex("00000021287DBF0100") << true << 0 << at(2019, 1, 1, 23, 59, 58) << 1.0f;
        QTest::newRow("year 1999 from 0")
            << QByteArray::fromHex("000000210000000000") << true << 0 << at(1999, 1, 1, 0, 0, 0) << 0.0f;
        // Refused rows carry placeholder values in the last three columns; resultRecords returns
        // before fetching them.
        QTest::newRow("29 Feb common year")
            << QByteArray::fromHex("0000005D2C00000100") << false << 0 << QDateTime() << 0.0f;
        QTest::newRow("month 0") << QByteArray::fromHex("0000000F2800000100") << false << 0 << QDateTime()
                                 << 0.0f;
        QTest::newRow("month 13") << QByteArray::fromHex("000000A12900000100") << false << 0 << QDateTime()
                                  << 0.0f;
        QTest::newRow("day 0") << QByteArray::fromHex("000000202800000100") << false << 0 << QDateTime()
                               << 0.0f;
        QTest::newRow("31 April") << QByteArray::fromHex("0000009F2800000100") << false << 0 << QDateTime()
                                  << 0.0f;
        QTest::newRow("seconds field 30") << QByteArray::fromHex("0000002128"
                                                                 "1E00"
                                                                 "0100")
                                          << false << 0 << QDateTime() << 0.0f;
        QTest::newRow("seconds field 31") << QByteArray::fromHex("0000002128"
                                                                 "1F00"
                                                                 "0100")
                                          << false << 0 << QDateTime() << 0.0f;
        QTest::newRow("minute 60") << QByteArray::fromHex("0000002128"
                                                          "8007"
                                                          "0100")
                                   << false << 0 << QDateTime() << 0.0f;
        QTest::newRow("hour 24") << QByteArray::fromHex("0000002128"
                                                        "00C0"
                                                        "0100")
                                 << false << 0 << QDateTime() << 0.0f;
        // Nine 0xFF bytes must be refused as a whole.
        QTest::newRow("garbage FF") << QByteArray(9, char(0xFF)) << false << 0 << QDateTime() << 0.0f;
    }
    void resultRecords() {
        QFETCH(QByteArray, record);
        QFETCH(bool, valid);
        // Guards the table itself: each row must hold exactly one full record.
        QCOMPARE(record.size(), 9);
        const auto result = decodeResultRecord(record.constData(), record.size());
        QCOMPARE(result.has_value(), valid);
        if (!valid)
            return;
        QFETCH(int, dane3);
        QFETCH(QDateTime, when);
        QFETCH(float, value);
        QCOMPARE(result->dane3, dane3);
        QCOMPARE(result->when, when);
        QCOMPARE(result->value, value);
    }

    void shortSpansAreRefused() {
        const QByteArray record = QByteArray::fromHex("020100CF2AAF6D8601");
        // Each call gets a length one short of what it needs (8 of 9, 24 of 25, 16 of 17). A null
        // or empty span never counts as a complete list.
        QVERIFY(!decodeResultRecord(record.constData(), 8));
        QVERIFY(!decodeObjectRecord(QByteArray(24, 'A').constData(), 24));
        QVERIFY(!parseIdentification("PP KX12345678 1.1", 16));
        QVERIFY(!objectListComplete(nullptr, 0));
        QVERIFY(!objectListComplete("", 0));
    }

    void objectNames_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // A record is one index byte followed by name bytes, and zero bytes after the name are not
        // part of it.
        QTest::newRow("three letters and zeros") << QByteArray("\x07"
                                                               "ABC",
                                                               4) +
                                                        QByteArray(21, '\0')
                                                 << "ABC" << 7;
        // Twenty name bytes fill the field, so the four bytes after them are not part of the name.
        // The index byte 0xFF decodes as 255, not as a negative number.
        QTest::newRow("20 bytes, tail ignored") << QByteArray("\xFF"
                                                              "ABCDEFGHIJKLMNOPQRST"
                                                              "\x01\x02\x03\x04",
                                                              25)
                                                << "ABCDEFGHIJKLMNOPQRST" << 255;
        // Non-ASCII name bytes are read as Windows-1250, which the re-encoding check in
        // objectNames confirms.
        QTest::newRow("Polish letters") << QByteArray("\x01"
                                                      "\xA3"
                                                      "aciata \xAF\xF3\xB3\x74ko",
                                                      15) +
                                               QByteArray(10, '\0')
                                        << QStringLiteral("Łaciata Żółtko") << 1;
        QTest::newRow("empty name") << QByteArray(25, '\0') << "" << 0;
        // An index byte of 13, the carriage-return code, is still taken as the index and does not
        // cut the record short.
        QTest::newRow("index 13 (CR)") << QByteArray("\x0D"
                                                     "X",
                                                     2) +
                                              QByteArray(23, '\0')
                                       << "X" << 13;
    }
    void objectNames() {
        QFETCH(QByteArray, record);
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(record.size(), 25);
        const auto object = decodeObjectRecord(record.constData(), record.size());
        QVERIFY(object);
        QCOMPARE(object->name, name);
        QCOMPARE(object->indexOnDevice, index);
        // indexByte keeps the raw char of the first byte, while indexOnDevice gives 255 for 0xFF.
        QCOMPARE(object->indexByte, record.at(0));
        const QByteArray encoded = WindowsCodePage::get(WindowsCodePage::Id::Windows1250).encode(name);
        // Re-encoding the decoded name must reproduce the bytes right after the index byte, so
        // decoding loses nothing. Trailing zeros and the ignored tail fall outside the compared
        // range.
        QCOMPARE(encoded, record.mid(1, encoded.size()));
    }

    void identification_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("kind");
        // A 17-byte reply starting with "PP KX" is accepted, with the same serial and firmware in
        // every row. The final byte picks the kind, so 1 and 5 both give 5 and 0xFF gives 211.
        QTest::newRow("17 bytes, kind 1") << QByteArray("PP KX123456 1.151") << true << 5;
        // A carriage return after the 17th byte does not stop acceptance.
        QTest::newRow("kind 2") << QByteArray("PP KX123456 1.152\r") << true << 6;
        QTest::newRow("kind 3") << QByteArray("PP KX123456 1.153") << true << 3;
        QTest::newRow("kind 4") << QByteArray("PP KX123456 1.154") << true << 7;
        QTest::newRow("kind 5") << QByteArray("PP KX123456 1.155") << true << 5;
        QTest::newRow("kind 0") << QByteArray("PP KX123456 1.150") << true << 4;
        QTest::newRow("kind byte 0xFF") << QByteArray("PP KX123456 1.15\xFF") << true << 211;
        // Sixteen bytes are too short, and the marker must match exactly, including case.
        QTest::newRow("16 bytes") << QByteArray("PP KX123456 1.15") << false << 0;
        QTest::newRow("lower case") << QByteArray("PP kX123456 1.151") << false << 0;
        QTest::newRow("other marker") << QByteArray("PQ KX123456 1.151") << false << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
    }
    void identification() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        const auto device = parseIdentification(reply.constData(), reply.size());
        QCOMPARE(device.has_value(), accepted);
        if (!accepted)
            return;
        QFETCH(int, kind);
        QCOMPARE(device->kind, kind);
        QCOMPARE(device->serialNumber, QByteArray("KX123456"));
        QCOMPARE(device->firmware, QByteArray("1.15"));
    }

    void listEnd_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("complete");
        // The list is complete only when the last byte is '*'. The 50 bytes stand for two 25-byte
        // object records, and a CR after the star makes the reply incomplete.
        QTest::newRow("star alone") << QByteArray("*") << true;
        QTest::newRow("two records and star") << QByteArray(50, 'x') + '*' << true;
        QTest::newRow("star and CR") << QByteArray("*\r") << false;
        QTest::newRow("no star") << QByteArray(50, 'x') << false;
    }
    void listEnd() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, complete);
        QCOMPARE(objectListComplete(reply.constData(), reply.size()), complete);
    }
};

KX_DEVICE_TEST(RepliesTest)
#include "RepliesTest.moc"
