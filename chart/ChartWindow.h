#pragma once

#include "ChartPointList.h"
#include "ChartReport.h"
#include "ChartRequest.h"
#include "ChartViewport.h"

#include <QDialog>
#include <memory>

class ChartCanvas;
class ChartSource;
class QChart;
class QDateTimeAxis;
class QFileDialog;
class QFrame;
class QLabel;
class QLineSeries;
class QPicture;
class QPrinter;
class QPushButton;
class QScatterSeries;
class QSqlQuery;
class QValueAxis;
class ChartHoverWindow;
struct PreparedReport;

// The chart window: the marked results of one object over time, with zoom and pan buttons,
// a hover window with a point's details, printing and export to a JPEG picture.
class ChartWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChartWindow(QWidget *parent = nullptr);
    ~ChartWindow() override;

    // Fills the chart for the object of the request and resets the view (the window is not shown).
    void fillChart(const ChartRequest &request);
    // fillChart, then shows the window modally; returns when the user closes it.
    int openChart(const ChartRequest &request);

    // Reset view: values 0 to 2000, time the 15 days up to the latest point.
    void RescaleAxis();

    // Prints the chart through the chart template (ToJPG false) or exports it to the picture
    // file set by setPictureFileName, in its format (ToJPG true).
    void PrintChart(bool ToJPG);
    void setPictureFileName(const QString &fileName,
                            ChartReport::PictureFormat format = ChartReport::PictureFormat::Jpeg) {
        pictureFileName_ = fileName;
        pictureFormat_ = format;
    }
    // Prints through the chart template on the given printer, on the template's paper, without a dialog.
    void printTo(QPrinter &printer);

    // The chart as it stands, drawn as a vector picture of the given size.
    QPicture chartPicture(const QSize &size);

    // The marked objects of the charted device, standing on the charted object.
    QSqlQuery &markedObjects();

    const ChartPointList &points() const { return points_; }
    const ChartViewport &viewport() const { return viewport_; }
    QValueAxis *valueAxis() const { return valueAxis_; }
    QDateTimeAxis *timeAxis() const { return timeAxis_; }

    QChart *Chart1 = nullptr;
    QLineSeries *SeriesTLine = nullptr; // the line joining the points
    QScatterSeries *SeriesT = nullptr;  // the points' markers, which answer the mouse
    ChartCanvas *Chart1View = nullptr;
    QLabel *DBText1 = nullptr;
    QLabel *DBText2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtn6 = nullptr;
    QPushButton *BitBtn7 = nullptr;
    QPushButton *BitBtn8 = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnCopyChart = nullptr;
    QFileDialog *SavePictureDialog1 = nullptr;
    ChartHoverWindow *ViewForm = nullptr;

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void btnPrintClick();
    void btnCopyChartClick();
    void Chart1Zoom();
    void Chart1Scroll();
    void Chart1MouseWheel(double notches);
    // point: the hovered marker's coordinates (time in ms since the epoch, value);
    // pointer: the mouse position on the screen.
    void SeriesTMouseEnter(const QPointF &point, const QPoint &pointer);
    void SeriesTMouseLeave();

protected:
    // Closing the window hides the hover window and ends the marked-objects query, so no read
    // stays open on the database while the chart is not shown.
    void done(int result) override;

private:
    QFrame *makeHeaderPanel();
    QWidget *makeButtonBar();
    QPushButton *makeButton(const QString &name, const QString &fallbackGlyph, int size);
    void makeChart();
    void showPoints();
    void showViewport();
    void takeOverChartView();
    void updateAxisLabels();
    void layOutChart(const QSizeF &size);
    PreparedReport prepareChartReport();
    ChartReport::PictureFormat pictureFormatOf(const QString &filter) const;

    ChartRequest request_;
    std::unique_ptr<ChartSource> source_;
    ChartPointList points_;
    ChartViewport viewport_;
    QValueAxis *valueAxis_ = nullptr;
    QDateTimeAxis *timeAxis_ = nullptr;
    QString pictureFileName_;
    ChartReport::PictureFormat pictureFormat_ = ChartReport::PictureFormat::Jpeg;
    bool applyingView_ = false;
};
