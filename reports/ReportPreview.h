#pragma once

#include "PreparedReport.h"

#include <QDialog>
#include <QPrinter>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;

// The modal preview of a prepared report: page navigation, zoom, printing with page set-up,
// and saving or exporting the pages through the export kinds it has been given.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    // Writes the report under the file name; throws KxError on failure.
    using Export = std::function<void(const PreparedReport &report, const QString &fileName)>;

    explicit ReportPreview(PreparedReport report, QWidget *parent = nullptr);

    // The first export added is the one "Save" uses; all appear under "Export".
    void addExport(const QString &label, const QString &fileFilter, const QString &suffix, Export write);

    int currentPage() const { return page_; }
    void showPage(int index);
    // Zoom as a factor of the page's real size; 0 fits the page width, -1 the whole page.
    void setZoom(double zoom);
    double effectiveZoom() const;

private:
    struct ExportKind {
        QString label;
        QString filter;
        QString suffix;
        Export write;
    };

    void buildToolBar();
    void render();
    void print();
    void pageSetup();
    void exportAs(const ExportKind &kind);
    bool eventFilter(QObject *watched, QEvent *event) override;

    PreparedReport report_;
    QPrinter printer_;
    std::vector<ExportKind> exports_;
    int page_ = 0;
    double zoom_ = 0;
    QScrollArea *scroll_ = nullptr;
    QLabel *pageView_ = nullptr;
    QSpinBox *pageNumber_ = nullptr;
    QLabel *pageCount_ = nullptr;
    QComboBox *zoomBox_ = nullptr;
    QMenu *exportMenu_ = nullptr;
};
