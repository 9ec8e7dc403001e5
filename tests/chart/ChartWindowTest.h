#pragma once

#include <QObject>

class TestDatabase;

// The chart window over a real database: what it draws for an object, the hover window, the
// buttons and mouse, and the picture and print output.
class ChartWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void objectWithoutMarkedResultsIsEmpty();
    void markedResultsAreDrawnInTimeOrder();
    void hoverShowsPointAndMovesResultList();
    void readingInADaylightSavingGapIsDrawnAndReadAsSent();
    void buttonsAndMouseKeepValuesWithinLimits();
    void windowShowsColouredPoints();
    void pictureExportIsAJpegOfTheChart();
    void pictureExportAsPngAndSvg_data();
    void pictureExportAsPngAndSvg();
    void copyPutsTheChartOnTheClipboard();
    void printingPutsTheChartOnTheTemplate();
    void missingTemplateWritesNothing();

private:
    TestDatabase *database_ = nullptr;
};
