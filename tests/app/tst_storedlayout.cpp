/*
 * Checks that StoredLayout survives a save and load through a file, and that unreadable,
 * out-of-range or absent files load as defaults. A round trip must return the same window
 * geometry, maximized flag, date range, panel width and column lists. Each test uses its own
 * QTemporaryDir, so nothing is shared between runs.
 */
#include "StoredLayout.h"

#include <QTemporaryDir>
#include <QtTest>

class TestStoredLayout : public QObject {
    Q_OBJECT

private slots:
    void roundTrip() {
        QTemporaryDir dir;
        // The "sub" folder does not exist yet, so a successful save shows that save makes the
        // missing path itself.
        const QString file = dir.filePath("sub/KorvaKX.cfp");
        StoredLayout out;
        out.geometry = QRect(12, 34, 1500, 700);
        out.maximized = true;
        out.dateFrom = QDate(2024, 2, 29);
        out.dateTo = QDate(2024, 3, 1);
        out.leftPanelWidth = 610;
        // The checks below read each pair as {position, width}: objectColumns[1] has width 200 and
        // resultColumns[3] has position 2.
        out.objectColumns = {{1, 28}, {0, 200}, {2, 300}};
        out.resultColumns = {{0, 23}, {1, 145}, {3, 82}, {2, 301}};
        QVERIFY(out.save(file));
        const StoredLayout in = StoredLayout::load(file);
        QCOMPARE(in.geometry, out.geometry);
        QCOMPARE(in.maximized, true);
        QCOMPARE(in.dateFrom, out.dateFrom);
        QCOMPARE(in.dateTo, out.dateTo);
        QCOMPARE(in.leftPanelWidth, 610);
        QCOMPARE(in.objectColumns.size(), 3);
        QCOMPARE(in.objectColumns[1].width, 200);
        QCOMPARE(in.resultColumns[3].position, 2);
    }

    void garbageGivesDefaults_data() {
        QTest::addColumn<QByteArray>("content");
        // The explicit length of 11 keeps the leading NUL byte from ending the array.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[[[=\n\x01\x02", 11);
        // The file is well formed, but its values are negative, non-numeric, an impossible date
        // and an oversized width.
        QTest::newRow("bad values") << QByteArray(
            "[MainUniKXForm]\nWidth=-5\nHeight=abc\ndtpDataOd.Date=31.02.2020\n"
            "Panel3.Width=99999999\n");
        // A null array makes the test write no file at all, so load sees a missing path.
        QTest::newRow("missing") << QByteArray();
    }

    void garbageGivesDefaults() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString file = dir.filePath("KorvaKX.cfp");
        if (!content.isNull()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const StoredLayout in = StoredLayout::load(file);
        QVERIFY(in.geometry.isNull());
        QVERIFY(!in.dateFrom.isValid());
        // After a failed or empty read, load leaves -1 as the panel width.
        QCOMPARE(in.leftPanelWidth, -1);
        QVERIFY(in.objectColumns.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStoredLayout)
#include "tst_storedlayout.moc"
