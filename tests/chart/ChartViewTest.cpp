/*
 * Tests the chart's logic without drawing anything. ChartPointList must keep points sorted by
 * time, and ChartPoint must split morning from afternoon. ChartViewport is tested on rescaling,
 * zooming, panning and clamping values to 0–2000, and on its label spacing. hoverWindowPosition
 * must keep the hover window on screen. Each _data function lists inputs and expected results, and
 * the matching test builds a fresh list or viewport for every row, so rows share no state.
 */
#include "ChartViewTest.h"

#include "ChartPointList.h"
#include "ChartViewport.h"
#include "HoverPlacement.h"

#include <QtTest>

namespace {
// A fixed base time makes every expected millisecond value reproducible.
const QDateTime Base(QDate(2026, 3, 10), QTime(8, 0));

ChartPoint pointAt(const QDateTime &when, double value) {
    // Only the time and the value matter to these tests; the other two fields stay empty.
    return ChartPoint{when, value, QString(), QDateTime()};
}
} // namespace

void ChartViewTest::pointsStayInTimeOrder() {
    ChartPointList list;
    // add returns the index where the point lands. Day 2 goes to 0, the base goes before it to 0,
    // day 5 goes to 2, and day 1 goes between them to 1.
    QCOMPARE(list.add(pointAt(Base.addDays(2), 3)), 0);
    QCOMPARE(list.add(pointAt(Base, 1)), 0);
    QCOMPARE(list.add(pointAt(Base.addDays(5), 5)), 2);
    QCOMPARE(list.add(pointAt(Base.addDays(1), 2)), 1);
    // An equal time goes after the one already there.
    QCOMPARE(list.add(pointAt(Base.addDays(2), 4)), 3);

    QList<double> values;
    for (const ChartPoint &point : list.points())
        values << point.value;
    QCOMPARE(values, (QList<double>{1, 2, 3, 4, 5}));
    QCOMPARE(*list.smallestValue(), 1.0);
    // latestX is the newest point's time in milliseconds since the epoch, the unit of the time
    // axis.
    QCOMPARE(*list.latestX(), double(Base.addDays(5).toMSecsSinceEpoch()));
    // find matches both x and value. Day 2 holds the values 3 and 4, so 4 is found and 7 is not.
    QCOMPARE(list.find(double(Base.addDays(2).toMSecsSinceEpoch()), 4)->value, 4.0);
    QVERIFY(!list.find(double(Base.addDays(2).toMSecsSinceEpoch()), 7));
}

void ChartViewTest::afternoonStartsAtNoon_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("afternoon");
    QTest::newRow("midnight") << QTime(0, 0) << false;
    QTest::newRow("11:59") << QTime(11, 59) << false;
    // The last millisecond before noon still counts as morning, so the boundary is exactly
    // 12:00:00.000.
    QTest::newRow("11:59:59.999") << QTime(11, 59, 59, 999) << false;
    QTest::newRow("12:00") << QTime(12, 0) << true;
    QTest::newRow("23:59") << QTime(23, 59) << true;
}

void ChartViewTest::afternoonStartsAtNoon() {
    QFETCH(QTime, time);
    QFETCH(bool, afternoon);
    QCOMPARE(pointAt(QDateTime(QDate(2026, 3, 10), time), 1).isAfternoon(), afternoon);
}

void ChartViewTest::rescale_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("no points") << QList<double>{};
    QTest::newRow("one point") << QList<double>{500};
    QTest::newRow("within the limits") << QList<double>{120, 1800, 640};
    QTest::newRow("some above 2000") << QList<double>{300, 2600};
    QTest::newRow("all at or above 2000") << QList<double>{2000, 3100, 2500};
    QTest::newRow("all below 0") << QList<double>{-40, -5};
}

void ChartViewTest::rescale() {
    QFETCH(QList<double>, values);
    ChartPointList points;
    // Added newest first, a day apart.
    for (int i = 0; i < values.size(); ++i)
        points.add(pointAt(Base.addDays(-i), values.at(i)));

    // Zooming and panning first moves the viewport away from its start, so the checks show that
    // rescale resets both axes.
    ChartViewport viewport;
    viewport.zoomIn();
    viewport.showEarlierTimes();
    const QDateTime today(QDate(2026, 5, 1), QTime(9, 30));
    viewport.rescale(points, today);

    // The value axis returns to the full 0–2000 for any input, even no points, only negative
    // values or only values above 2000.
    QCOMPARE(viewport.value(), AxisRange(0, 2000));
    // With points, the time axis ends at the newest point, Base. With none, it ends at the
    // midnight after today, 2 May 00:00.
    const double latest = values.isEmpty()
                              ? double(QDateTime(QDate(2026, 5, 2), QTime(0, 0)).toMSecsSinceEpoch())
                              : double(Base.toMSecsSinceEpoch());
    QCOMPARE(viewport.time().maximum(), latest);
    // The time span is 15 days whatever the data: 15 × 86,400,000 = 1,296,000,000 ms.
    QCOMPARE(viewport.time().span(), 15 * 24 * 3600 * 1000.0);
}

void ChartViewTest::buttonsAndMouse_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<AxisRange>("time");
    QTest::addColumn<AxisRange>("value");
    QTest::addColumn<AxisRange>("expectedTime");
    QTest::addColumn<AxisRange>("expectedValue");

    const AxisRange t(1000, 2000);
    // Zoom in trims a tenth of each width from each end. Time 1000–2000 loses 100 a side and
    // becomes 1100–1900; values 0–2000 lose 200 a side and become 200–1800.
    QTest::newRow("zoom in") << "zoomIn" << t << AxisRange(0, 2000) << AxisRange(1100, 1900)
                             << AxisRange(200, 1800);
    // Zoom out adds a tenth a side. Time 1000–2000 becomes 900–2100; values 200–1800 (width 1600)
    // gain 160 a side and become 40–1960.
    QTest::newRow("zoom out") << "zoomOut" << t << AxisRange(200, 1800) << AxisRange(900, 2100)
                              << AxisRange(40, 1960);
    // Time may go negative, from -500..500 to -600..600. Values would become -200..2200 and are
    // clamped back to 0..2000.
    QTest::newRow("zoom out clamps values, not time")
        << "zoomOut" << AxisRange(-500, 500) << AxisRange(0, 2000) << AxisRange(-600, 600)
        << AxisRange(0, 2000);
    // Time pans by a tenth of its span in either direction, with no stop before the earliest data.
    QTest::newRow("left arrow: later times")
        << "later" << t << AxisRange(0, 2000) << AxisRange(1100, 2100) << AxisRange(0, 2000);
    QTest::newRow("right arrow: earlier times, before any data")
        << "earlier" << AxisRange(-100, 900) << AxisRange(0, 2000) << AxisRange(-200, 800)
        << AxisRange(0, 2000);
    QTest::newRow("up arrow") << "lower" << t << AxisRange(500, 1500) << t << AxisRange(400, 1400);
    // When an arrow step would pass a limit, only that end moves to the limit: 50–1050 becomes
    // 0–1050, not 0–1000.
    QTest::newRow("up arrow stops at 0") << "lower" << t << AxisRange(50, 1050) << t << AxisRange(0, 1050);
    QTest::newRow("up arrow at 0 does nothing")
        << "lower" << t << AxisRange(0, 1000) << t << AxisRange(0, 1000);
    QTest::newRow("down arrow") << "higher" << t << AxisRange(500, 1500) << t << AxisRange(600, 1600);
    QTest::newRow("down arrow stops at 2000")
        << "higher" << t << AxisRange(0, 1950) << t << AxisRange(0, 2000);
    QTest::newRow("down arrow at 2000 does nothing")
        << "higher" << t << AxisRange(1000, 2000) << t << AxisRange(1000, 2000);
    // Away from the limits, the wheel moves values just as the arrows do.
    QTest::newRow("wheel away") << "wheelAway" << t << AxisRange(500, 1500) << t << AxisRange(600, 1600);
    // At a limit the wheel still moves the free end a full step while the other end stays clamped,
    // so the range narrows: 0–2000 becomes 200–2000 and 0–1000 becomes 0–900.
    QTest::newRow("wheel at 2000 clamps")
        << "wheelAway" << t << AxisRange(0, 2000) << t << AxisRange(200, 2000);
    QTest::newRow("wheel towards at 0 clamps")
        << "wheelTowards" << t << AxisRange(0, 1000) << t << AxisRange(0, 900);
    // With no action, takeOver alone clamps the values to 0..2000 and leaves the time range as
    // given.
    QTest::newRow("chart's own zoom or pan past both limits")
        << "none" << AxisRange(-5000, -4000) << AxisRange(-300, 2400) << AxisRange(-5000, -4000)
        << AxisRange(0, 2000);
    QTest::newRow("chart's own pan entirely above 2000")
        << "none" << t << AxisRange(2100, 2300) << t << AxisRange(0, 2000);
}

void ChartViewTest::buttonsAndMouse() {
    QFETCH(QString, action);
    QFETCH(AxisRange, time);
    QFETCH(AxisRange, value);
    QFETCH(AxisRange, expectedTime);
    QFETCH(AxisRange, expectedValue);

    ChartViewport viewport;
    // takeOver adopts the ranges that the chart set itself. "none" matches no branch, so that row
    // tests takeOver alone.
    viewport.takeOver(time, value);
    if (action == "zoomIn")
        viewport.zoomIn();
    else if (action == "zoomOut")
        viewport.zoomOut();
    else if (action == "later")
        viewport.showLaterTimes();
    else if (action == "earlier")
        viewport.showEarlierTimes();
    else if (action == "lower")
        viewport.showLowerValues();
    else if (action == "higher")
        viewport.showHigherValues();
    else if (action == "wheelAway")
        viewport.scrollValues(1);
    else if (action == "wheelTowards")
        viewport.scrollValues(-1);

    // Each end is compared on its own, so a failure names the end that differs.
    QCOMPARE(viewport.time().minimum(), expectedTime.minimum());
    QCOMPARE(viewport.time().maximum(), expectedTime.maximum());
    QCOMPARE(viewport.value().minimum(), expectedValue.minimum());
    QCOMPARE(viewport.value().maximum(), expectedValue.maximum());
}

void ChartViewTest::valueLabelsAreAtLeastFiftyApart_data() {
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<double>("step");
    QTest::newRow("full range, tall plot") << 2000.0 << 1000.0 << 50.0;
    // For 2000 values over 400 px, a step of 200 puts labels 40 px apart. 50 is the smallest step,
    // kept even when zoomed to a span of 20.
    QTest::newRow("full range, usual plot") << 2000.0 << 400.0 << 200.0;
    QTest::newRow("full range, low plot") << 2000.0 << 100.0 << 500.0;
    QTest::newRow("zoomed far in") << 20.0 << 400.0 << 50.0;
}

void ChartViewTest::valueLabelsAreAtLeastFiftyApart() {
    QFETCH(double, span);
    QFETCH(double, pixels);
    QFETCH(double, step);
    QCOMPARE(ChartViewport::valueLabelStep(span, pixels), step);
}

void ChartViewTest::timeLabelsFallOnWholeDays_data() {
    QTest::addColumn<double>("days");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<int>("labels");
    // The count follows the day step: every 3 days over 15 days gives days 0, 3, … 15, six labels;
    // every 5 days gives four.
    QTest::newRow("15 days, usual width: every 3 days") << 15.0 << 730.0 << 6;
    QTest::newRow("15 days, printed width: every 5 days") << 15.0 << 540.0 << 4;
    QTest::newRow("15 days, wide: every day") << 15.0 << 2000.0 << 16;
    QTest::newRow("13 days: as many as fit") << 13.0 << 730.0 << 6;
    QTest::newRow("zoomed to part of a day") << 0.3 << 730.0 << 6;
    QTest::newRow("narrow") << 15.0 << 50.0 << 2;
}

void ChartViewTest::timeLabelsFallOnWholeDays() {
    QFETCH(double, days);
    QFETCH(double, pixels);
    QFETCH(int, labels);
    // DayMs turns days into the milliseconds of the time axis.
    QCOMPARE(ChartViewport::timeLabelCount(days * ChartViewport::DayMs, pixels), labels);
}

void ChartViewTest::hoverWindowStaysOnScreen_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    const QRect screen(0, 0, 1920, 1080);
    const int gap = hoverGap;
    // By default the window sits one gap right of and below the pointer. At the right or bottom
    // edge it moves to the other side of the pointer, keeping the gap. 414 by 172 is the window
    // size.
    QTest::newRow("room to spare") << QPoint(100, 200) << screen << QPoint(100 + gap, 200 + gap);
    QTest::newRow("near the right edge")
        << QPoint(1800, 200) << screen << QPoint(1800 - gap - 414, 200 + gap);
    QTest::newRow("near the bottom edge")
        << QPoint(100, 1000) << screen << QPoint(100 + gap, 1000 - gap - 172);
    QTest::newRow("bottom right corner")
        << QPoint(1919, 1079) << screen << QPoint(1919 - gap - 414, 1079 - gap - 172);
    // Here the window's right edge meets the screen edge exactly, 1920 - 414 + 414 = 1920, so the
    // window stays right of the pointer.
    QTest::newRow("just fits on the right")
        << QPoint(1920 - gap - 414, 200) << screen << QPoint(1920 - 414, 200 + gap);
    // Positions are global, so a second screen starting at x 1920 is handled the same way.
    QTest::newRow("second screen to the right")
        << QPoint(3800, 1000) << QRect(1920, 0, 1920, 1080) << QPoint(3800 - gap - 414, 1000 - gap - 172);
}

// The window stays clear of the pointer by more than a marker's size (6 px), so moving within
// the hovered point never brings the pointer onto it.
void ChartViewTest::hoverWindowStaysOnScreen() {
    QFETCH(QPoint, pointer);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    const QPoint position = hoverWindowPosition(pointer, QSize(414, 172), screen);
    QCOMPARE(position, expected);
    const QRect window(position, QSize(414, 172));
    QVERIFY(screen.contains(window));
    // A window grown by 7 px on each side still misses the pointer, which proves a gap larger than
    // the 6 px marker.
    QVERIFY(!window.adjusted(-7, -7, 7, 7).contains(pointer));
}
