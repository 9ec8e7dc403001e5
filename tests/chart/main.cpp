#include "ChartViewTest.h"
#include "ChartWindowTest.h"

#include <QApplication>
#include <QtTest>

// One executable for the chart: the view logic first, then the windows over a real database.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    int status = 0;
    {
        ChartViewTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        ChartWindowTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}
