/*
 * Checks the chart window against a test database that init rebuilds before every test and cleanup
 * deletes after it. Each test opens an object through fillChart with a request from requestFor,
 * then drives hover, buttons, mouse, picture export, clipboard or printing, and checks the axes,
 * the series, the labels or the files written. Colours are checked with countPixels on grabbed or
 * rendered images rather than at exact positions. Some tests run external tools (rsvg-convert,
 * convert, pdftotext, pdftoppm), and when KX_SCREENSHOTS names a folder they also save what they
 * saw there.
 */
#include "ChartWindowTest.h"

#include "ChartCanvas.h"
#include "ChartHoverWindow.h"
#include "ChartSource.h"
#include "ChartWindow.h"
#include "KxError.h"
#include "LocalTimeZone.h"
#include "StoreProcedures.h"
#include "TestDatabase.h"
#include "WallClock.h"

#include <QChart>
#include <QClipboard>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineSeries>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>

namespace {
// Device kind used by every request here; the objects init inserts all carry IDDEV 5 to match it.
constexpr int Kind = 5;
constexpr int Charted = 1;     // marked object with results, some marked, stored out of time order
constexpr int Unmarked = 2;    // unmarked object without marked results
constexpr int FirstMarked = 3; // marked object that comes first in report order

// The 11:59 reading is expected blue and the 12:00 reading green, so these two times bracket the
// colour change. Noon is also the latest marked time of object 1, so the reset time axis ends
// there.
const QDateTime Noon(QDate(2026, 3, 5), QTime(12, 0));
const QDateTime BeforeNoon(QDate(2026, 3, 5), QTime(11, 59));

// With shown given, every time the window hands to the result list is appended to it, so tests can
// count and compare what was sent; with nullptr the callback is left unset.
ChartRequest requestFor(TestDatabase &database, int objectId, QList<QDateTime> *shown = nullptr) {
    ChartRequest request;
    request.database = database.db();
    // missingTemplateWritesNothing points this at an empty folder and then expects KxError, so the
    // print template is looked for under this path.
    request.programPath = QStringLiteral(KX_PROGRAM_DIR);
    request.deviceKind = Kind;
    request.objectId = objectId;
    request.objectName = QStringLiteral("Mućka");
    request.objectDescription = QStringLiteral("Krowa z obory nr 2, po wycieleniu");
    if (shown)
        request.showResult = [shown](const QDateTime &measured) { shown->append(measured); };
    return request;
}

// Reads IDOB from the current row of the window's marked-objects query, so tests can see which
// object the list stands on.
int currentObject(ChartWindow &form) {
    QSqlQuery &objects = form.markedObjects();
    return objects.value(objects.record().indexOf("IDOB")).toInt();
}

// A pixel counts when the summed absolute differences of its red, green and blue from the colour
// are at most tolerance; alpha is ignored. For example, with tolerance 24, pixel (0, 10, 250)
// against #0000FF gives 0 + 10 + 5 = 15 and counts. Callers raise the tolerance to 60 or 90 for
// scaled, printed or JPEG images.
int countPixels(const QImage &image, const QColor &colour, int tolerance = 24) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Edges are antialiased: count pixels close to the colour.
            const QColor pixel = image.pixelColor(x, y);
            // The comparison yields a bool, which adds 1 or 0 to the count.
            count += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                         std::abs(pixel.blue() - colour.blue()) <=
                     tolerance;
        }
    return count;
}
} // namespace

// Runs before each test slot, so every test starts from the same rows. Object 3 is inserted last
// yet is expected first among the marked objects, so report order is not the order of insertion.
void ChartWindowTest::init() {
    database_ = new TestDatabase;
    database_->exec("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, NAZWA_LONG, OPIS, REZI1, REZI2) "
                    "values (1, 5, 1, 'Mucka', 'B', 'Krowa', 0, 1)");
    database_->exec("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, NAZWA_LONG, OPIS, REZI1, REZI2) "
                    "values (2, 5, 2, 'Bez', 'C', '', 0, 0)");
    database_->exec("insert into OBIEKTY (IDOB, IDDEV, IDO_INDEV, NAZWA_DEV, NAZWA_LONG, OPIS, REZI1, REZI2) "
                    "values (3, 5, 3, 'Alfa', 'A', '', 0, 1)");
    // Object 1's results are stored out of time order. Only 10, 11, 12 and 15 have REZI1 = 1; 13
    // (0) and 14 (null) are expected to stay off the chart. Result 15's value of 2600 lies above
    // the 2000 top of the axis. Object 2's only result is unmarked.
    const char *results[] = {
        "(10, 1, '2026-03-05 12:00:00', 700, 1, 'po karmieniu')",
        "(11, 1, '2026-03-01 08:00:00', 500, 1, '')",
        "(12, 1, '2026-03-05 11:59:00', 650, 1, 'rano')",
        "(13, 1, '2026-03-03 09:00:00', 900, 0, 'not marked')",
        "(14, 1, '2026-03-04 09:00:00', 950, null, 'mark is null')",
        "(15, 1, '2026-03-02 16:30:00', 2600, 1, 'above the axis')",
        "(20, 2, '2026-03-02 10:00:00', 300, 0, '')",
    };
    // Each row's values are appended to the same insert prefix.
    for (const char *values : results)
        database_->exec(QString("insert into WYNIKI (IDWYN, IDOB, DATACZAS, DANE2, REZI1, REZC) values ") +
                        values);
}

// Runs after each test slot; the next init creates a new database.
void ChartWindowTest::cleanup() {
    delete database_;
    database_ = nullptr;
}

// Opens object 1 and presses BitBtn2, which moves the value axis to 200..1800, before reusing the
// same window for the unmarked object. The 0..2000 check below therefore shows a reset rather than
// a leftover.
void ChartWindowTest::objectWithoutMarkedResultsIsEmpty() {
    ChartWindow form;
    form.fillChart(requestFor(*database_, Charted));
    form.BitBtn2Click();
    QList<QDateTime> shown;
    form.fillChart(requestFor(*database_, Unmarked, &shown));

    // Nothing of the previous opening remains.
    QCOMPARE(form.SeriesT->count(), 0);
    QCOMPARE(form.SeriesTLine->count(), 0);
    QCOMPARE(form.valueAxis()->min(), 0.0);
    QCOMPARE(form.valueAxis()->max(), 2000.0);
    // The object is not marked: the marked objects stand on the first one.
    QCOMPARE(currentObject(form), FirstMarked);

    // The window has no point at this spot, so hovering must neither show the hover window nor
    // send anything to the result list.
    form.SeriesTMouseEnter(QPointF(double(Noon.toMSecsSinceEpoch()), 700), QPoint(10, 10));
    QVERIFY(!form.ViewForm->isVisible());
    QVERIFY(shown.isEmpty());
}

void ChartWindowTest::markedResultsAreDrawnInTimeOrder() {
    ChartWindow form;
    form.fillChart(requestFor(*database_, Charted));

    QList<double> values;
    // Starting at 0 works because every x here is a positive count of milliseconds since the
    // epoch.
    double previousX = 0;
    for (const QPointF &point : form.SeriesTLine->points()) {
        QVERIFY(point.x() >= previousX);
        previousX = point.x();
        values << point.y();
    }
    // In time order: 08:00 (500), 16:30 (2600), 11:59 (650) and 12:00 (700) on their days; 900 and
    // 950 are absent.
    QCOMPARE(values, (QList<double>{500, 2600, 650, 700}));
    QCOMPARE(form.SeriesT->points(), form.SeriesTLine->points());

    // Reads the colour set on the scatter series for a single point.
    const auto colourOf = [&](int index) {
        return form.SeriesT->pointConfiguration(index)
            .value(QXYSeries::PointConfiguration::Color)
            .value<QColor>();
    };
    QCOMPARE(colourOf(0), QColor("#0000FF")); // 08:00
    QCOMPARE(colourOf(1), QColor("#008000")); // 16:30
    QCOMPARE(colourOf(2), QColor("#0000FF")); // 11:59
    QCOMPARE(colourOf(3), QColor("#008000")); // 12:00
    QCOMPARE(form.SeriesT->markerShape(), QScatterSeries::MarkerShapeRectangle);
    QCOMPARE(form.SeriesT->borderColor(), QColor("#0087DA"));
    QCOMPARE(form.SeriesTLine->pen().color(), QColor("#0000FF"));
    QCOMPARE(form.SeriesTLine->pen().width(), 2);

    // A value above 2000 does not widen the value axis; time shows 15 days up to the last point.
    QCOMPARE(form.valueAxis()->min(), 0.0);
    QCOMPARE(form.valueAxis()->max(), 2000.0);
    QCOMPARE(form.timeAxis()->max(), Noon);
    // Fifteen days in milliseconds, computed in 64-bit arithmetic: 15 × 86 400 000 = 1 296 000
    // 000.
    QCOMPARE(form.timeAxis()->min(), Noon.addMSecs(-15LL * 24 * 3600 * 1000));
    QVERIFY(!form.Chart1->legend()->isVisible());
    QCOMPARE(form.Chart1->axes(Qt::Vertical).size(), 1);
    QCOMPARE(form.Chart1->axes(Qt::Vertical).constFirst()->alignment(), Qt::AlignLeft);

    QCOMPARE(form.DBText2->text(), QString("Mućka"));
    QCOMPARE(form.DBText1->text(), QString("Krowa z obory nr 2, po wycieleniu"));
    QCOMPARE(currentObject(form), Charted);
}

void ChartWindowTest::hoverShowsPointAndMovesResultList() {
    ChartWindow form;
    QList<QDateTime> shown;
    form.fillChart(requestFor(*database_, Charted, &shown));
    form.show();

    // A hover at the screen's bottom-right corner leaves the hover window no room below or to the
    // right, so the containment check below tests that it is moved back onto the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint corner = screen.bottomRight();
    form.SeriesTMouseEnter(QPointF(double(Noon.toMSecsSinceEpoch()), 700), corner);

    QVERIFY(form.ViewForm->isVisible());
    QVERIFY(form.ViewForm->Label1->text().contains("12:00"));
    QCOMPARE(form.ViewForm->Label2->text(), QString("700"));
    QCOMPARE(form.ViewForm->Memo1->toPlainText(), QString("po karmieniu"));
    // The result list gets Noon as WallClock::fields gives it.
    QCOMPARE(shown, QList<QDateTime>{WallClock::fields(Noon)});
    QVERIFY(screen.contains(form.ViewForm->geometry()));
    const QString screenshots = qEnvironmentVariable("KX_SCREENSHOTS");
    if (!screenshots.isEmpty())
        form.ViewForm->grab().save(screenshots + "/hover-window.png");

    // The marker's own hover notification drives the same handlers.
    emit form.SeriesT->hovered(QPointF(double(BeforeNoon.toMSecsSinceEpoch()), 650), true);
    QCOMPARE(form.ViewForm->Memo1->toPlainText(), QString("rano"));
    QCOMPARE(shown.size(), 2);
    emit form.SeriesT->hovered(QPointF(double(BeforeNoon.toMSecsSinceEpoch()), 650), false);
    QVERIFY(!form.ViewForm->isVisible());
}

// In Warsaw 28 March 2021 has no 02:30; the device's reading of that time is drawn between its
// neighbours, and the hover window and the result list get it as sent.
void ChartWindowTest::readingInADaylightSavingGapIsDrawnAndReadAsSent() {
    // Uses its own database instead of init's. Readings are added as UTC date-times holding the
    // device's clock fields, including 02:30, which the Warsaw zone skips on that day. The warsaw
    // object is kept for the whole test.
    const LocalTimeZone warsaw("Europe/Warsaw");
    TestDatabase database;
    StoreProcedures store(database.db());
    const int idob = store.updateObjectTemp(Kind, 1, "Gap");
    const QDate day(2021, 3, 28);
    store.addResult(idob, QDateTime(day, QTime(1, 45), Qt::UTC), 500, 1);
    store.addResult(idob, QDateTime(day, QTime(2, 30), Qt::UTC), 600, 2);
    store.addResult(idob, QDateTime(day, QTime(4, 15), Qt::UTC), 700, 3);
    // The last arguments of addResult differ from row to row, so all three rows are marked here at
    // once.
    database.exec("update WYNIKI set REZI1 = 1");

    const ChartPointList points = ChartSource(database.db()).markedResults(idob);
    QCOMPARE(points.size(), 3);
    QList<double> values;
    for (const ChartPoint &point : points.points()) {
        QVERIFY(point.measured.isValid());
        values << point.value;
    }
    QCOMPARE(values, (QList<double>{500, 600, 700}));
    // The middle point keeps the 02:30 reading exactly as sent, while its measured time must still
    // be valid for drawing.
    QCOMPARE(points.points().at(1).reading(), QDateTime(day, QTime(2, 30), Qt::UTC));

    ChartWindow form;
    QList<QDateTime> shown;
    ChartRequest request = requestFor(database, idob, &shown);
    form.fillChart(request);
    // Hovers at the x that ChartSource gave the middle point.
    form.SeriesTMouseEnter(QPointF(points.points().at(1).x(), 600), QPoint(10, 10));
    QVERIFY2(form.ViewForm->Label1->text().contains("2:30"), qPrintable(form.ViewForm->Label1->text()));
    QCOMPARE(shown, QList<QDateTime>{QDateTime(day, QTime(2, 30), Qt::UTC)});
}

void ChartWindowTest::buttonsAndMouseKeepValuesWithinLimits() {
    ChartWindow form;
    form.fillChart(requestFor(*database_, Charted));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The value axis already ends at its 2000 limit, so BitBtn8 leaves it there.
    QTest::mouseClick(form.BitBtn8, Qt::LeftButton); // down at 2000: nothing
    QCOMPARE(form.valueAxis()->max(), 2000.0);
    // BitBtn2 takes a tenth of the 2000 span off each end: 0..2000 becomes 200..1800.
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    QCOMPARE(form.valueAxis()->min(), 200.0);
    QCOMPARE(form.valueAxis()->max(), 1800.0);
    QTest::mouseClick(form.BitBtn5, Qt::LeftButton);
    // The expected end is Noon minus 1.5 days plus 1.2 days, so 0.3 days (7 h 12 min) before Noon.
    QCOMPARE(form.timeAxis()->max(),
             Noon.addMSecs(-15LL * 24 * 3600 * 1000 / 10 + 12LL * 24 * 3600 * 1000 / 10));
    QTest::mouseClick(form.BitBtn4, Qt::LeftButton);
    QCOMPARE(form.valueAxis()->min(), 0.0);
    QCOMPARE(form.valueAxis()->max(), 2000.0);

    // Dragging with the right button pans; the values never go past 2000.
    QWidget *canvas = form.Chart1View->viewport();
    const QPoint centre = form.Chart1->plotArea().center().toPoint();
    QTest::mousePress(canvas, Qt::RightButton, {}, centre);
    // The move is built by hand so that it carries the held right button.
    QMouseEvent move(QEvent::MouseMove, centre + QPoint(0, 60), canvas->mapToGlobal(centre + QPoint(0, 60)),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::RightButton, {}, centre + QPoint(0, 60));
    // The pan must not push the top past the 2000 limit, but the bottom must leave 0.
    QCOMPARE(form.valueAxis()->max(), 2000.0);
    QVERIFY(form.valueAxis()->min() > 0.0);

    // A rectangle dragged with the left button zooms into it; the buttons go on from there.
    form.BitBtn4Click();
    const QRectF plot = form.Chart1->plotArea();
    // The drag runs from a quarter of the way into the plot to its centre. On the reset 0..2000
    // axis that is about 1500 down to 1000, hence the ranges checked below.
    const QPoint from = (plot.topLeft() + QPointF(plot.width() / 4, plot.height() / 4)).toPoint();
    const QPoint to = plot.center().toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &drag);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    const double zoomedMin = form.valueAxis()->min();
    const double zoomedMax = form.valueAxis()->max();
    QVERIFY(zoomedMin > 900 && zoomedMin < 1100);
    QVERIFY(zoomedMax > 1400 && zoomedMax < 1600);
    form.BitBtn2Click();
    // BitBtn2 works from the zoomed range: for 1000..1500 the new minimum would be 1050.
    QCOMPARE(form.valueAxis()->min(), zoomedMin + (zoomedMax - zoomedMin) / 10);

    // The wheel scrolls the values, clamped at 0.
    form.BitBtn4Click();
    // A wheel delta of -120 is one notch backwards.
    QWheelEvent wheel(QPointF(centre), canvas->mapToGlobal(QPointF(centre)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    // Expected 0..1800: the bottom stays at 0 while the top drops by 200.
    QCOMPARE(form.valueAxis()->min(), 0.0);
    QCOMPARE(form.valueAxis()->max(), 1800.0);
}

void ChartWindowTest::windowShowsColouredPoints() {
    ChartWindow form;
    form.fillChart(requestFor(*database_, Charted));
    form.BitBtn5Click(); // bring the latest point away from the right end
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage window = form.grab().toImage();
    const QString screenshots = qEnvironmentVariable("KX_SCREENSHOTS");
    if (!screenshots.isEmpty())
        window.save(screenshots + "/chart-window.png");

    const QImage chart = form.Chart1View->grab().toImage();
    // More than 20 pixels of each colour must appear, so both the green and the blue readings are
    // drawn.
    QVERIFY(countPixels(chart, QColor("#008000")) > 20);
    QVERIFY(countPixels(chart, QColor("#0000FF")) > 20);
}

void ChartWindowTest::pictureExportIsAJpegOfTheChart() {
    ChartWindow form;
    form.fillChart(requestFor(*database_, Charted));
    form.BitBtn5Click();
    QTemporaryDir folder;
    const QString file = folder.filePath("chart.jpg");
    {
        // A file already at the target name must be replaced, and only chart.jpg may be left in
        // the folder afterwards.
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier file of that name");
    }
    form.setPictureFileName(file);
    form.PrintChart(true);

    const QString screenshots = qEnvironmentVariable("KX_SCREENSHOTS");
    if (!screenshots.isEmpty()) {
        QFile::remove(screenshots + "/chart-export.jpg");
        QFile::copy(file, screenshots + "/chart-export.jpg");
    }
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage picture = reader.read();
    QCOMPARE(picture.size(), QSize(1754, 1240)); // A4 landscape at 150 dpi
    // The chart's line and both marker colours made it into the picture.
    QVERIFY(countPixels(picture, QColor("#008000"), 90) > 50);
    QVERIFY(countPixels(picture, QColor("#0000FF"), 90) > 200);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"chart.jpg"});
}

void ChartWindowTest::pictureExportAsPngAndSvg_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("signature");
    // The filter text must match one of the dialog's name filters exactly; the signature is the
    // first bytes the file must begin with.
    QTest::newRow("png") << "PNG Image File (*.png)"
                         << "chart.png" << QByteArray("\x89PNG");
    QTest::newRow("svg") << "SVG Drawing (*.svg)"
                         << "chart.svg" << QByteArray("<?xml");
}

// The type chosen in the picture dialog decides the format; an independent renderer (librsvg for
// the drawing, ImageMagick for the picture) reads the file back and finds the chart's markers in it.
void ChartWindowTest::pictureExportAsPngAndSvg() {
    QFETCH(QString, filter);
    QFETCH(QString, file);
    QFETCH(QByteArray, signature);
    ChartWindow form;
    form.fillChart(requestFor(*database_, Charted));
    form.BitBtn5Click();
    QCOMPARE(form.SavePictureDialog1->nameFilters(),
             (QStringList{"JPEG Image File (*.jpg)", "PNG Image File (*.png)", "SVG Drawing (*.svg)"}));
    QTemporaryDir folder;
    const QString path = folder.filePath(file);
    // BitBtn1Click blocks in the modal save dialog, so filling it in is queued to run inside the
    // dialog's event loop.
    QTimer::singleShot(0, &form, [&] {
        form.SavePictureDialog1->selectNameFilter(filter);
        form.SavePictureDialog1->selectFile(path);
        QMetaObject::invokeMethod(form.SavePictureDialog1, "accept");
    });
    // The non-native dialog is a Qt widget, so selectNameFilter, selectFile and accept reach it.
    form.SavePictureDialog1->setOption(QFileDialog::DontUseNativeDialog);
    form.BitBtn1Click();

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(signature.size()) == signature);
    QProcess convert;
    const QString rendered = folder.filePath("rendered.png");
    if (file.endsWith(".svg"))
        convert.start("rsvg-convert", {"-o", rendered, path});
    else
        convert.start("convert", {path, rendered});
    // Allows the external converter 60 seconds; if the tool is missing or too slow, the test fails
    // here.
    QVERIFY(convert.waitForFinished(60000));
    const QImage picture(rendered);
    // On failure, the converter's error output becomes the message.
    QVERIFY2(!picture.isNull(), convert.readAllStandardError().constData());
    QVERIFY(picture.width() > 1000 && picture.height() > 700);
    QVERIFY(countPixels(picture, QColor("#008000"), 90) > 20);
    QVERIFY(countPixels(picture, QColor("#0000FF"), 90) > 100);
}

void ChartWindowTest::copyPutsTheChartOnTheClipboard() {
    ChartWindow form;
    form.fillChart(requestFor(*database_, Charted));
    form.BitBtn5Click();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.btnCopyChart, Qt::LeftButton);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // The clipboard image is expected at twice the view's size in each direction.
    QCOMPARE(image.size(), form.Chart1View->size() * 2);
    QVERIFY(countPixels(image, QColor("#008000"), 60) > 20);
    // An SVG copy of the chart is expected in the same clipboard data.
    QVERIFY(data->data("image/svg+xml").contains("<svg"));
}

void ChartWindowTest::printingPutsTheChartOnTheTemplate() {
    struct Case {
        int object;
        const char *name;
        const char *notName;
        bool withPoints;
    };
    // An unmarked object is printed under its own name, not the first marked one's.
    for (const Case &c : {Case{Charted, "Mucka", "Alfa", true}, Case{Unmarked, "Bez", "Alfa", false}}) {
        ChartWindow form;
        form.fillChart(requestFor(*database_, c.object));
        form.BitBtn5Click();
        QTemporaryDir folder;
        const QString pdf = folder.filePath("chart.pdf");
        // The PDF is written into the temporary folder that each case creates for itself.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        form.printTo(printer);

        QProcess text;
        // With -layout, the text keeps its positions, and the printed name and axis labels are
        // searched in it.
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());

        QProcess render;
        // Renders the page at 60 dpi into page.png for the pixel check.
        render.start("pdftoppm", {"-r", "60", "-png", "-singlefile", pdf, folder.filePath("page")});
        QVERIFY(render.waitForFinished());
        const QImage page(folder.filePath("page.png"));
        QVERIFY(!page.isNull());
        const QString screenshots = qEnvironmentVariable("KX_SCREENSHOTS");
        if (!screenshots.isEmpty())
            page.save(screenshots + QString("/chart-print-%1.png").arg(c.name));
        // The request's name carries an accent, while the database row holds Mucka and Bez, so a
        // match here means the page takes its name from the database.
        QVERIFY2(printed.contains(c.name) && !printed.contains(c.notName), qPrintable(printed));
        QVERIFY2(printed.contains("2000") && printed.contains("1000"), qPrintable(printed));
        QCOMPARE(countPixels(page, QColor("#008000"), 60) > 0, c.withPoints);
    }
}

void ChartWindowTest::missingTemplateWritesNothing() {
    ChartWindow form;
    QTemporaryDir folder;
    ChartRequest request = requestFor(*database_, Charted);
    // An empty folder as program path leaves the window without a template.
    request.programPath = folder.path();
    form.fillChart(request);
    form.setPictureFileName(folder.filePath("chart.jpg"));
    QVERIFY_THROWS_EXCEPTION(KxError, form.PrintChart(true));
    // PrintChart must fail before writing anything, so not even a partial chart.jpg may remain.
    QVERIFY(QDir(folder.path()).isEmpty());
}
