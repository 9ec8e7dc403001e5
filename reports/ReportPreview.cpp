/*
 * A modal preview dialog for a prepared report that shows one page at a time as an image drawn by
 * PageRenderer. Its tool bar moves between pages, zooms, prints through ReportPrinter, sets up the
 * page and exports through the kinds added with addExport. page_ and zoom_ are the state every
 * render reads; showPage and setZoom change them and render again. Resizes of the viewport
 * re-render while the zoom fits the page.
 */
#include "ReportPreview.h"

#include "PageRenderer.h"
#include "ReportPrinter.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr double zoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

} // namespace

ReportPreview::ReportPreview(PreparedReport report, QWidget *parent)
    : QDialog(parent)
    , report_(std::move(report))
    , printer_(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report_.title.isEmpty() ? tr("Preview") : report_.title);
    setModal(true);
    resize(900, 1000);
    // With a full-page printer, positions are measured from the paper's corner, so the prepared
    // pages' positions, which already include the margins, are kept.
    printer_.setFullPage(true);
    // The paper takes the report's own size, in millimetres.
    printer_.setPageSize(QPageSize(QSizeF(report_.pageWidthMm, report_.pageHeightMm), QPageSize::Millimeter));
    printer_.setDocName(report_.title);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PreviewPages"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageView_ = new QLabel;
    pageView_->setObjectName(QStringLiteral("PreviewPage"));
    scroll_->setWidget(pageView_);
    // The filter re-renders fitted zooms when the viewport is resized.
    scroll_->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tool bar must exist before findChild fetches it for the layout; it is the only QToolBar
    // this dialog creates.
    buildToolBar();
    auto *bar = findChild<QToolBar *>();
    layout->addWidget(bar, 0);
    layout->addWidget(scroll_, 1);
    // Wide enough for every command of the tool bar in the current language.
    resize(std::max(width(), bar->sizeHint().width()), height());
    // The first page is shown once every widget that render() and showPage() use exists.
    showPage(0);
}

void ReportPreview::buildToolBar() {
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    bar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("Save"), this,
                   [this] {
                       // Save uses the first export added; with none it does nothing.
                       if (!exports_.empty())
                           exportAs(exports_.front());
                   })
        ->setObjectName(QStringLiteral("actSave"));
    exportMenu_ = new QMenu(tr("Export"), this);
    exportMenu_->setObjectName(QStringLiteral("mnuExport"));
    auto *exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setText(tr("Export"));
    exportButton->setMenu(exportMenu_);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(exportButton);
    bar->addAction(tr("Print..."), this, &ReportPreview::print)->setObjectName(QStringLiteral("actPrint"));
    bar->addAction(tr("Page setup..."), this, &ReportPreview::pageSetup)
        ->setObjectName(QStringLiteral("actPageSetup"));
    bar->addSeparator();

    bar->addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward), tr("First page"), this,
                   [this] { showPage(0); })
        ->setObjectName(QStringLiteral("actFirstPage"));
    bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward), tr("Previous page"), this,
                   [this] { showPage(page_ - 1); })
        ->setObjectName(QStringLiteral("actPriorPage"));
    pageNumber_ = new QSpinBox(bar);
    pageNumber_->setObjectName(QStringLiteral("edtPage"));
    // The upper bound is at least 1, so an empty report still gets a valid range.
    pageNumber_->setRange(1, std::max(1, report_.pageCount()));
    connect(pageNumber_, &QSpinBox::valueChanged, this, [this](int value) {
        // The check skips a second render when the value already names the shown page.
        if (value - 1 != page_)
            showPage(value - 1);
    });
    bar->addWidget(pageNumber_);
    pageCount_ = new QLabel(tr(" of %1 ").arg(report_.pageCount()), bar);
    pageCount_->setObjectName(QStringLiteral("lblPageCount"));
    bar->addWidget(pageCount_);
    bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekForward), tr("Next page"), this,
                   [this] { showPage(page_ + 1); })
        ->setObjectName(QStringLiteral("actNextPage"));
    bar->addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), tr("Last page"), this,
                   [this] { showPage(report_.pageCount() - 1); })
        ->setObjectName(QStringLiteral("actLastPage"));
    bar->addSeparator();

    bar->addAction(tr("Zoom out"), this,
                   [this] {
                       // Picks the largest step below the current zoom by more than 0.01, else the
                       // smallest step: from 1.0 it goes to 0.75.
                       const double now = effectiveZoom();
                       double next = zoomSteps[0];
                       for (double step : zoomSteps)
                           if (step < now - 0.01)
                               next = step;
                       setZoom(next);
                   })
        ->setObjectName(QStringLiteral("actZoomOut"));
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("cbZoom"));
    // Item data 0 means fit the width and -1 fit the whole page; positive data are fixed zooms.
    zoomBox_->addItem(tr("Page width"), 0.0);
    zoomBox_->addItem(tr("Whole page"), -1.0);
    for (double step : zoomSteps)
        zoomBox_->addItem(QStringLiteral("%1%").arg(std::lround(step * 100)), step);
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int index) { setZoom(zoomBox_->itemData(index).toDouble()); });
    // An editable box leaves less room for the text than its size hint allows for.
    zoomBox_->setMinimumWidth(zoomBox_->sizeHint().width() + zoomBox_->fontMetrics().averageCharWidth());
    bar->addWidget(zoomBox_);
    bar->addAction(tr("Zoom in"), this,
                   [this] {
                       const double now = effectiveZoom();
                       // Picks the first step above the current zoom by more than 0.01; at 4.0 or
                       // more nothing changes.
                       for (double step : zoomSteps)
                           if (step > now + 0.01) {
                               setZoom(step);
                               return;
                           }
                   })
        ->setObjectName(QStringLiteral("actZoomIn"));
    bar->addSeparator();
    bar->addAction(tr("Close"), this, &QDialog::accept)->setObjectName(QStringLiteral("actClose"));
}

void ReportPreview::addExport(const QString &label, const QString &fileFilter, const QString &suffix,
                              Export write) {
    exports_.push_back({label, fileFilter, suffix, std::move(write)});
    const size_t index = exports_.size() - 1;
    // The lambda captures the index, not an element, so it still finds its export after exports_
    // grows and moves its elements.
    exportMenu_->addAction(label, this, [this, index] { exportAs(exports_[index]); });
}

void ReportPreview::showPage(int index) {
    if (report_.pages.empty())
        return;
    // Clamping keeps the previous and next actions on the first or last page at either end.
    page_ = std::clamp(index, 0, report_.pageCount() - 1);
    // Blocking the spin box keeps setValue from calling showPage again.
    const QSignalBlocker block(pageNumber_);
    pageNumber_->setValue(page_ + 1);
    render();
    // Each page change starts at the top of the page.
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(double zoom) {
    zoom_ = zoom;
    const int index = zoomBox_->findData(zoom);
    if (index >= 0)
        zoomBox_->setCurrentIndex(index);
    else
        zoomBox_->setEditText(QStringLiteral("%1%").arg(std::lround(zoom * 100)));
    render();
}

double ReportPreview::effectiveZoom() const {
    // A positive zoom is used as set; 0 fits the page width, and any negative value fits the whole
    // page.
    if (zoom_ > 0)
        return zoom_;
    const double screenDpi = logicalDpiX();
    const double pageWidth = report_.pageWidthMm / 25.4 * screenDpi;
    const double pageHeight = report_.pageHeightMm / 25.4 * screenDpi;
    // 24 pixels are kept free around the page in each direction.
    const QSize room = scroll_->viewport()->size() - QSize(24, 24);
    const double byWidth = room.width() / pageWidth;
    // Example: A4 at 96 dpi is about 794 × 1123 pixels, so an 818 × 900 room gives 1.03 by width
    // and 0.80 for the whole page.
    return zoom_ == 0 ? byWidth : std::min(byWidth, room.height() / pageHeight);
}

void ReportPreview::render() {
    if (report_.pages.empty())
        return;
    // The page is rendered at the screen's density times the zoom; the 0.05 floor keeps a
    // collapsed viewport from asking for a zero or negative resolution.
    const double dpi = logicalDpiX() * std::max(0.05, effectiveZoom()) * devicePixelRatioF();
    QImage image = PageRenderer::toImage(report_, page_, dpi);
    // With the device pixel ratio set, the label shows the image at its logical size while keeping
    // the full pixel density.
    image.setDevicePixelRatio(devicePixelRatioF());
    pageView_->setPixmap(QPixmap::fromImage(image));
    pageView_->resize(pageView_->sizeHint());
}

// The zooms that fit the page follow the room the pages have. That room is known only once the
// scroll area has laid out its viewport, which happens after the dialog's own first resize.
bool ReportPreview::eventFilter(QObject *watched, QEvent *event) {
    // Only fitted zooms depend on the viewport's size.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && zoom_ <= 0)
        render();
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::print() {
    QPrintDialog dialog(&printer_, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setMinMax(1, report_.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's page numbers start at 1 and are turned into zero-based page indexes for the
    // printer call.
    ReportPrinter::print(report_, printer_, printer_.fromPage() - 1, printer_.toPage() - 1);
}

void ReportPreview::pageSetup() {
    QPageSetupDialog dialog(&printer_, this);
    dialog.setObjectName(QStringLiteral("PageSetupDialog"));
    dialog.exec();
}

void ReportPreview::exportAs(const ExportKind &kind) {
    QFileDialog dialog(this, kind.label);
    dialog.setObjectName(QStringLiteral("dlgExport"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(kind.filter);
    dialog.setDefaultSuffix(kind.suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The write callback gets the whole report and the first selected file.
    kind.write(report_, dialog.selectedFiles().constFirst());
}
