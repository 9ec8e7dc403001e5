/*
 * Shows one object's marked results as a dialog: a header with its name and description, a button
 * bar, and a chart of a blue line with square markers coloured by time of day. Every view change,
 * from the buttons or from the chart's own mouse zoom, pan and wheel, goes through ChartViewport
 * and is then pushed to the axes by showViewport. openChart fills the window from a ChartRequest
 * before it runs modally, and done drops the data source. Hovering a marker opens a small window
 * with the reading and moves the main window to that result. Printing, saving and copying all draw
 * the chart through chartPicture, which lays the chart out at the target size and then restores
 * it.
 */
#include "ChartWindow.h"

#include "FramedLook.h"

#include "ChartCanvas.h"
#include "ChartHoverWindow.h"
#include "ChartReport.h"
#include "ChartSource.h"
#include "GradientPanel.h"
#include "HoverPlacement.h"
#include "ProgramColours.h"
#include "ProgramFont.h"
#include "VisibleText.h"

#include <QBuffer>
#include <QChart>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {
// Any format other than PNG or SVG gets the JPEG extension.
QString pictureSuffix(ChartReport::PictureFormat format) {
    switch (format) {
    case ChartReport::PictureFormat::Png:
        return QStringLiteral("png");
    case ChartReport::PictureFormat::Svg:
        return QStringLiteral("svg");
    case ChartReport::PictureFormat::Jpeg:
        break;
    }
    return QStringLiteral("jpg");
}

const QColor WindowColour(0xDA, 0xF1, 0xFF);
const QColor &HeaderFrameColour = ProgramColours::framedBackground;
const QColor &BarTopColour = ProgramColours::bandTop;
const QColor BarBottomColour(0xE9, 0xF5, 0xFC);
const QColor LineColour(0x00, 0x00, 0xFF);
// Markers of morning readings take this colour and those of afternoon readings the next one; the
// choice is made per point in showPoints.
const QColor MorningColour(0x00, 0x00, 0xFF);
const QColor AfternoonColour(0x00, 0x80, 0x00);
const QColor MarkerOutlineColour(0x00, 0x87, 0xDA);

constexpr int ClientWidth = 897;
constexpr int ClientHeight = 674;
constexpr int HeaderHeight = 128;
constexpr int BarHeight = 112;
constexpr int ZoomButtonSize = 50;
constexpr int ArrowButtonSize = 40;
constexpr int LineWidth = 2;
constexpr qreal MarkerSize = 12.0;

// The cast drops any fraction of a millisecond, since the axes take whole milliseconds.
QDateTime fromMs(double ms) {
    return QDateTime::fromMSecsSinceEpoch(qint64(ms));
}
} // namespace

ChartWindow::ChartWindow(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("WykresForm"));
    setWindowTitle(tr("Chart"));
    setFont(ProgramFont::ofPoints(12));
    setSizeGripEnabled(true);
    FramedLook::setLightBackground(*this, WindowColour);

    // The chart view must exist before the layout, which places it below the header and button bar
    // and gives it all spare height.
    makeChart();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(makeHeaderPanel());
    layout->addWidget(makeButtonBar());
    layout->addWidget(Chart1View, 1);
    resize(ClientWidth, ClientHeight);

    SavePictureDialog1 = new QFileDialog(this);
    SavePictureDialog1->setObjectName(QStringLiteral("SavePictureDialog1"));
    SavePictureDialog1->setAcceptMode(QFileDialog::AcceptSave);
    // The filters stand in the order of ChartReport::PictureFormat, which pictureFormatOf relies
    // on when it turns a filter's index into a format.
    SavePictureDialog1->setNameFilters(
        {tr("JPEG Image File (*.jpg)"), tr("PNG Image File (*.png)"), tr("SVG Drawing (*.svg)")});
    SavePictureDialog1->setDefaultSuffix(QStringLiteral("jpg"));
    // The name typed without an extension takes the chosen type's.
    connect(SavePictureDialog1, &QFileDialog::filterSelected, this, [this](const QString &filter) {
        SavePictureDialog1->setDefaultSuffix(pictureSuffix(pictureFormatOf(filter)));
    });

    ViewForm = new ChartHoverWindow(this);

    // No points are loaded yet, so the first view is the 15 days ending at the start of tomorrow.
    viewport_.rescale(points_, QDateTime::currentDateTime());
    showViewport();
}

ChartWindow::~ChartWindow() = default;

QFrame *ChartWindow::makeHeaderPanel() {
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelHeader"));
    panel->setFixedHeight(HeaderHeight);
    panel->setStyleSheet(
        // The style sheet gives the labels the desktop theme's text colour, which a dark theme
        // makes light: the name and description keep dark text on the window's light background.
        QStringLiteral("#PanelHeader { border: 1px solid %1; } #PanelHeader QLabel { color: %2; }")
            .arg(HeaderFrameColour.name(), ProgramColours::textOnLight.name()));

    DBText2 = new QLabel(panel);
    DBText2->setObjectName(QStringLiteral("DBText2"));
    DBText2->setFont(ProgramFont::bold(ProgramFont::ofPoints(16)));
    DBText2->setTextFormat(Qt::PlainText);

    DBText1 = new QLabel(panel);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setFont(font()); // the panel's style sheet would otherwise reset it
    DBText1->setTextFormat(Qt::PlainText);
    DBText1->setWordWrap(true);
    DBText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // An ignored vertical size hint lets a long description be cut off at the header's fixed
    // height instead of growing the panel.
    DBText1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(DBText2);
    layout->addWidget(DBText1, 1);
    return panel;
}

// A glyph missing from the resources falls back to the given text; a size of 0 leaves the button
// at its natural size.
QPushButton *ChartWindow::makeButton(const QString &name, const QString &fallbackGlyph, int size) {
    auto *button = new QPushButton(this);
    button->setObjectName(name);
    // The chart's glyphs have a folder of their own: other windows use the same button names.
    const QPixmap glyph(QStringLiteral(":/images/icons/chart/%1.png").arg(name));
    if (glyph.isNull()) {
        button->setText(fallbackGlyph);
    } else {
        button->setIcon(QIcon(glyph));
        button->setIconSize(glyph.size());
    }
    if (size > 0)
        button->setFixedSize(size, size);
    // Without this a focused button in the dialog would be pressed by the Enter key.
    button->setAutoDefault(false);
    return button;
}

QWidget *ChartWindow::makeButtonBar() {
    auto *bar = new GradientPanel(BarTopColour, BarBottomColour, this);
    bar->setObjectName(QStringLiteral("PanelButtons"));
    bar->setFixedHeight(BarHeight);

    BitBtn2 = makeButton(QStringLiteral("BitBtn2"), QStringLiteral("+"), ZoomButtonSize);
    BitBtn3 = makeButton(QStringLiteral("BitBtn3"), QStringLiteral("\u2212"), ZoomButtonSize);
    BitBtn4 = makeButton(QStringLiteral("BitBtn4"), QStringLiteral("\u00d7"), ZoomButtonSize);
    BitBtn6 = makeButton(QStringLiteral("BitBtn6"), QStringLiteral("\u2191"), ArrowButtonSize);
    BitBtn5 = makeButton(QStringLiteral("BitBtn5"), QStringLiteral("\u2190"), ArrowButtonSize);
    BitBtn7 = makeButton(QStringLiteral("BitBtn7"), QStringLiteral("\u2192"), ArrowButtonSize);
    BitBtn8 = makeButton(QStringLiteral("BitBtn8"), QStringLiteral("\u2193"), ArrowButtonSize);
    btnPrint = makeButton(QStringLiteral("btnPrint"), QString(), 0);
    btnPrint->setText(tr("Print chart"));
    BitBtn1 = makeButton(QStringLiteral("BitBtn1"), QString(), 0);
    BitBtn1->setText(tr("Export to picture"));
    btnCopyChart = makeButton(QStringLiteral("btnCopyChart"), QString(), 0);
    btnCopyChart->setText(tr("Copy chart"));
    const std::pair<QPushButton *, const char *> hints[] = {
        {BitBtn1, "Save the chart as a JPEG, PNG or SVG picture"},
        {btnPrint, "Print the chart"},
        {BitBtn2, "Zoom in"},
        {BitBtn3, "Zoom out"},
        {BitBtn4, "Reset the view"},
        {BitBtn5, "Move left"},
        {BitBtn6, "Move up"},
        {BitBtn7, "Move right"},
        {BitBtn8, "Move down"},
        {btnCopyChart, "Copy the chart to the clipboard"},
    };
    for (const auto &[button, hint] : hints)
        button->setToolTip(QString::fromLatin1(hint));
    for (QPushButton *button : {btnPrint, BitBtn1, btnCopyChart})
        button->setMinimumHeight(ZoomButtonSize);

    // The arrows form a cross: up above, left and right beside each other, down below.
    auto *cross = new QWidget(bar);
    cross->setObjectName(QStringLiteral("PanelArrows"));
    auto *crossLayout = new QGridLayout(cross);
    crossLayout->setContentsMargins(0, 0, 0, 0);
    crossLayout->setSpacing(0);
    // The negative spacing pulls the arrow rows 4 px together so the cross stays compact.
    crossLayout->setVerticalSpacing(-4);
    crossLayout->addWidget(BitBtn6, 0, 1);
    crossLayout->addWidget(BitBtn5, 1, 0);
    crossLayout->addWidget(BitBtn7, 1, 2);
    crossLayout->addWidget(BitBtn8, 2, 1);

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(10);
    for (QPushButton *button : {BitBtn2, BitBtn3, BitBtn4}) {
        button->setParent(bar);
        layout->addWidget(button);
    }
    // The zoom buttons sit at the left, then the arrow cross; the stretch pushes print, export and
    // copy to the right end.
    layout->addSpacing(30);
    layout->addWidget(cross);
    layout->addStretch(1);
    for (QPushButton *button : {btnPrint, BitBtn1, btnCopyChart}) {
        button->setParent(bar);
        layout->addWidget(button);
    }

    connect(BitBtn1, &QPushButton::clicked, this, &ChartWindow::BitBtn1Click);
    connect(btnCopyChart, &QPushButton::clicked, this, &ChartWindow::btnCopyChartClick);
    connect(BitBtn2, &QPushButton::clicked, this, &ChartWindow::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &ChartWindow::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &ChartWindow::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &ChartWindow::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &ChartWindow::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &ChartWindow::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &ChartWindow::BitBtn8Click);
    connect(btnPrint, &QPushButton::clicked, this, &ChartWindow::btnPrintClick);
    return bar;
}

void ChartWindow::makeChart() {
    Chart1 = new QChart();
    Chart1->setObjectName(QStringLiteral("Chart1"));
    // A title of spaces keeps an empty title row above the plot area.
    Chart1->setTitle(QStringLiteral("    "));
    Chart1->setTitleFont(ProgramFont::ofPoints(12));
    Chart1->legend()->hide();
    Chart1->setAnimationOptions(QChart::NoAnimation);
    Chart1->setBackgroundBrush(Qt::white);
    Chart1->setBackgroundRoundness(0);
    Chart1->setPlotAreaBackgroundBrush(Qt::white);
    Chart1->setPlotAreaBackgroundVisible(true);

    const QFont axisFont = ProgramFont::ofPoints(12);
    timeAxis_ = new QDateTimeAxis(Chart1);
    timeAxis_->setObjectName(QStringLiteral("BottomAxis"));
    timeAxis_->setLabelsFont(axisFont);
    valueAxis_ = new QValueAxis(Chart1);
    valueAxis_->setObjectName(QStringLiteral("LeftAxis"));
    valueAxis_->setLabelsFont(axisFont);
    valueAxis_->setLabelFormat(QStringLiteral("%.0f"));
    // With dynamic ticks anchored at 0 the value labels fall on multiples of the interval that
    // updateAxisLabels chooses.
    valueAxis_->setTickType(QValueAxis::TicksDynamic);
    valueAxis_->setTickAnchor(0.0);
    Chart1->addAxis(timeAxis_, Qt::AlignBottom);
    Chart1->addAxis(valueAxis_, Qt::AlignLeft);

    SeriesTLine = new QLineSeries(Chart1);
    SeriesTLine->setObjectName(QStringLiteral("SeriesTLine"));
    SeriesTLine->setPen(QPen(LineColour, LineWidth));
    SeriesT = new QScatterSeries(Chart1);
    SeriesT->setObjectName(QStringLiteral("SeriesT"));
    SeriesT->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    SeriesT->setMarkerSize(MarkerSize);
    SeriesT->setColor(MorningColour);
    SeriesT->setBorderColor(MarkerOutlineColour);
    for (QXYSeries *series : {static_cast<QXYSeries *>(SeriesTLine), static_cast<QXYSeries *>(SeriesT)}) {
        Chart1->addSeries(series);
        series->attachAxis(timeAxis_);
        series->attachAxis(valueAxis_);
    }

    Chart1View = new ChartCanvas(Chart1, this);
    Chart1View->setObjectName(QStringLiteral("Chart1View"));
    Chart1View->setAccessibleName(QStringLiteral("Chart"));
    Chart1View->setMinimumHeight(200);

    // Only the marker series reports hovering; the cursor's global position is taken at the moment
    // of the signal.
    connect(SeriesT, &QXYSeries::hovered, this, [this](const QPointF &point, bool state) {
        if (state)
            SeriesTMouseEnter(point, QCursor::pos());
        else
            SeriesTMouseLeave();
    });
    connect(Chart1View, &ChartCanvas::zoomed, this, &ChartWindow::Chart1Zoom);
    connect(Chart1View, &ChartCanvas::scrolled, this, &ChartWindow::Chart1Scroll);
    connect(Chart1View, &ChartCanvas::wheelTurned, this, &ChartWindow::Chart1MouseWheel);
    // Label density depends on the plot size, so every resize of the plot area recomputes it.
    connect(Chart1, &QChart::plotAreaChanged, this, &ChartWindow::updateAxisLabels);
}

// Refills the window for a new request; the previous data source is replaced.
void ChartWindow::fillChart(const ChartRequest &request) {
    request_ = request;
    ViewForm->hide();
    DBText2->setText(VisibleText::of(request.objectName));
    DBText1->setText(request.objectDescription);

    // Clearing and showing the empty list first means that when opening the marked objects throws,
    // no points of the previous object stay on screen.
    points_.clear();
    showPoints();
    source_ = std::make_unique<ChartSource>(request.database);
    source_->openMarkedObjects(request.deviceKind, request.objectId);
    points_ = source_->markedResults(request.objectId);
    showPoints();
    // Each new object starts from the reset view.
    RescaleAxis();
}

int ChartWindow::openChart(const ChartRequest &request) {
    fillChart(request);
    return exec();
}

// Every way the dialog closes ends here, so the hover window never outlives it and the marked
// objects' query is released.
void ChartWindow::done(int result) {
    ViewForm->hide();
    source_.reset();
    QDialog::done(result);
}

// Creates a source when none exists yet, without opening the query, so the returned query may have
// no result set.
QSqlQuery &ChartWindow::markedObjects() {
    if (!source_)
        source_ = std::make_unique<ChartSource>(request_.database);
    return source_->markedObjects();
}

void ChartWindow::showPoints() {
    QList<QPointF> xy;
    QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> colours;
    xy.reserve(points_.size());
    // Colours are keyed by point index, so they must be built from the same list, in the same
    // order, as the coordinates.
    for (int i = 0; i < points_.size(); ++i) {
        const ChartPoint &point = points_.points().at(i);
        xy.append(QPointF(point.x(), point.value));
        colours[i][QXYSeries::PointConfiguration::Color] =
            point.isAfternoon() ? AfternoonColour : MorningColour;
    }
    SeriesTLine->replace(xy);
    // Old per-index colours are cleared before the new points go in, so they cannot fall on points
    // of another object.
    SeriesT->clearPointsConfiguration();
    SeriesT->replace(xy);
    SeriesT->setPointsConfiguration(colours);
}

void ChartWindow::RescaleAxis() {
    viewport_.rescale(points_, QDateTime::currentDateTime());
    showViewport();
}

void ChartWindow::showViewport() {
    // Setting the two ranges may emit plotAreaChanged; the flag holds off the label update until
    // both ranges are in place, and it then runs once.
    applyingView_ = true;
    timeAxis_->setRange(fromMs(viewport_.time().minimum()), fromMs(viewport_.time().maximum()));
    valueAxis_->setRange(viewport_.value().minimum(), viewport_.value().maximum());
    applyingView_ = false;
    updateAxisLabels();
}

void ChartWindow::takeOverChartView() {
    // Reads back in milliseconds the ranges the chart set itself, clamps the values and shows the
    // result, so a mouse zoom that passed 2000 is pulled back at once.
    viewport_.takeOver(
        AxisRange(double(timeAxis_->min().toMSecsSinceEpoch()), double(timeAxis_->max().toMSecsSinceEpoch())),
        AxisRange(valueAxis_->min(), valueAxis_->max()));
    showViewport();
}

void ChartWindow::updateAxisLabels() {
    if (applyingView_)
        return;
    const QRectF plot = Chart1->plotArea();
    const double step = ChartViewport::valueLabelStep(viewport_.value().span(), plot.height());
    // Each setter runs only on a change, so the plotAreaChanged raised by new labels settles
    // instead of setting the labels again.
    if (valueAxis_->tickInterval() != step)
        valueAxis_->setTickInterval(step);

    const int timeTicks = ChartViewport::timeLabelCount(viewport_.time().span(), plot.width());
    if (timeAxis_->tickCount() != timeTicks)
        timeAxis_->setTickCount(timeTicks);
    // Dates alone while the view spans days; the time of day as well once it shows hours.
    const DisplayConventions &conventions = request_.conventions;
    QString format = conventions.dateFormat();
    // The reset 15-day view shows dates only; zooming below 3 days adds the time of day.
    if (viewport_.time().span() < 3 * ChartViewport::DayMs)
        format += QLatin1Char(' ') + conventions.timeFormat();
    // The chart's locale decides the language of month and day names in the axis labels.
    if (Chart1->locale() != conventions.locale())
        Chart1->setLocale(conventions.locale());
    if (timeAxis_->format() != format)
        timeAxis_->setFormat(format);
}

void ChartWindow::BitBtn2Click() {
    viewport_.zoomIn();
    showViewport();
}

void ChartWindow::BitBtn3Click() {
    viewport_.zoomOut();
    showViewport();
}

void ChartWindow::BitBtn4Click() {
    RescaleAxis();
}

// The left arrow shows later times, so the curve moves left; the right arrow (BitBtn7) does the
// opposite.
void ChartWindow::BitBtn5Click() {
    viewport_.showLaterTimes();
    showViewport();
}

// The up arrow shows lower values, so the curve moves up; the down arrow (BitBtn8) does the
// opposite.
void ChartWindow::BitBtn6Click() {
    viewport_.showLowerValues();
    showViewport();
}

void ChartWindow::BitBtn7Click() {
    viewport_.showEarlierTimes();
    showViewport();
}

void ChartWindow::BitBtn8Click() {
    viewport_.showHigherValues();
    showViewport();
}

// Both the chart's own zoom and its panning end in the same read-back of the ranges.
void ChartWindow::Chart1Zoom() {
    takeOverChartView();
}

void ChartWindow::Chart1Scroll() {
    takeOverChartView();
}

void ChartWindow::Chart1MouseWheel(double notches) {
    viewport_.scrollValues(notches);
    showViewport();
}

void ChartWindow::SeriesTMouseEnter(const QPointF &point, const QPoint &pointer) {
    // The hovered coordinates are matched back to their stored point; when none matches nothing is
    // shown.
    const ChartPoint *hovered = points_.find(point.x(), point.y());
    if (!hovered)
        return;
    ViewForm->Label1->setText(request_.conventions.dateTime(hovered->reading()));
    ViewForm->Label2->setText(request_.conventions.number(hovered->value));
    // The reading is passed as read from the database, so the main window can match its result
    // list by the date and time fields.
    if (request_.showResult)
        request_.showResult(hovered->reading());
    ViewForm->Memo1->setPlainText(hovered->comment);

    // The pointer may lie outside every screen, in which case the window is placed within the
    // primary screen.
    QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    ViewForm->move(hoverWindowPosition(pointer, ViewForm->size(), screen->geometry()));
    ViewForm->show();
}

void ChartWindow::SeriesTMouseLeave() {
    ViewForm->hide();
}

// Serves both the report's drawing callback and the clipboard copy.
QPicture ChartWindow::chartPicture(const QSize &size) {
    // Lay the chart out at the picture's size for the drawing, then give it back its own size.
    const QSizeF shown = Chart1->size();
    layOutChart(size);
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // Renders only the chart's rectangle of the scene, scaled to fill the picture.
        Chart1View->scene()->render(&painter, QRectF(QPointF(0, 0), size), Chart1->sceneBoundingRect());
    }
    layOutChart(shown);
    return picture;
}

void ChartWindow::layOutChart(const QSizeF &size) {
    Chart1->resize(size);
    // New sizes change the axis labels, which change the plot area again: settle both now.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(Chart1, QEvent::LayoutRequest);
        Chart1->layout()->activate();
    }
}

void ChartWindow::btnPrintClick() {
    PrintChart(false);
}

// Cancelling, or returning without a file, saves nothing.
void ChartWindow::BitBtn1Click() {
    if (SavePictureDialog1->exec() != QDialog::Accepted || SavePictureDialog1->selectedFiles().isEmpty())
        return;
    setPictureFileName(SavePictureDialog1->selectedFiles().constFirst(),
                       pictureFormatOf(SavePictureDialog1->selectedNameFilter()));
    PrintChart(true);
}

ChartReport::PictureFormat ChartWindow::pictureFormatOf(const QString &filter) const {
    // A filter not in the list gives -1 and the first gives 0, both JPEG; "PNG Image File (*.png)"
    // is index 1, which is Png.
    const int index = int(SavePictureDialog1->nameFilters().indexOf(filter));
    return index > 0 ? ChartReport::PictureFormat(index) : ChartReport::PictureFormat::Jpeg;
}

// The chart as it stands, as a picture and as an SVG drawing, for pasting into other programs.
void ChartWindow::btnCopyChartClick() {
    const QSize size = Chart1View->size();
    const QPicture chart = chartPicture(size);
    // The bitmap is drawn at twice the view's size for a sharper paste: a view of 880 × 400 gives
    // 1760 × 800.
    QImage image(size * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(2, 2);
    painter.drawPicture(0, 0, chart);
    painter.end();

    QByteArray svgBytes;
    QBuffer buffer(&svgBytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    // The same painter is reused for the SVG after it ended on the image; the drawing keeps
    // vectors at the view's own size.
    painter.begin(&svg);
    painter.drawPicture(0, 0, chart);
    painter.end();

    auto *data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("image/svg+xml"), svgBytes);
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(data);
}

PreparedReport ChartWindow::prepareChartReport() {
    // An empty program path falls back to the folder of the running executable.
    const QString folder =
        request_.programPath.isEmpty() ? QCoreApplication::applicationDirPath() : request_.programPath;
    const QHash<QString, QVariant> chartedObject =
        source_ ? source_->chartedObject(request_.objectId) : QHash<QString, QVariant>();
    return ChartReport::prepare(
        QDir(folder).filePath(QString::fromLatin1(ChartReport::templateFileName)),
        [this](const QSize &size) { return chartPicture(size); }, chartedObject, request_.conventions);
}

void ChartWindow::PrintChart(bool ToJPG) {
    // The template is read before anything is asked or written, so a missing one fails first.
    const PreparedReport report = prepareChartReport();
    if (ToJPG) {
        ChartReport::savePicture(report, pictureFileName_, pictureFormat_);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The report's paper and orientation are set before the dialog opens, so the dialog starts
    // from them; cancelling prints nothing.
    printer.setPageLayout(ChartReport::pageLayout(report));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ChartReport::print(report, printer);
}

// Prints on a printer the caller set up, without asking the user; the report's page layout
// replaces the printer's own.
void ChartWindow::printTo(QPrinter &printer) {
    const PreparedReport report = prepareChartReport();
    printer.setPageLayout(ChartReport::pageLayout(report));
    ChartReport::print(report, printer);
}
