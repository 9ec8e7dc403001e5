/*
 * Fills a modal dialog with a four-column table of restore points and turns its buttons into
 * signals: Make emits makeRequested, Restore emits restoreRequested with the point of the selected
 * row, and Close rejects the dialog. setPoints keeps its own copy of the list, so each table row
 * indexes that copy. It runs again whenever the language changes, to rebuild the headers and
 * reason texts. The Restore button is enabled only while a row is selected.
 */
#include "RestorePointsForm.h"

#include "LanguageEngine.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLocale localeOf(const LanguageEngine &texts) {
    // The current language's ISO code picks the locale that formats the animal and result counts.
    return QLocale(texts.currentIsoCode());
}

} // namespace

TRestorePointsForm::TRestorePointsForm(LanguageEngine &texts, QWidget *parent)
    : QDialog(parent)
    , texts_(texts) {
    setObjectName("RestorePointsForm");
    setWindowTitle("Restore points");
    setModal(true);
    resize(820, 460);

    LabInfo = new QLabel("Restore points are copies of the database made before every import and whenever "
                         "you ask for one. Restoring one puts its data back; the data as they are now are "
                         "kept as one more restore point.",
                         this);
    LabInfo->setObjectName("LabInfo");
    LabInfo->setWordWrap(true);

    // Starts with no rows; setPoints sets the row count. Column 1, the reason, takes the spare
    // width while the date column stays at 180 pixels.
    gridRestorePoints = new QTableWidget(0, 4, this);
    gridRestorePoints->setObjectName("gridRestorePoints");
    gridRestorePoints->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridRestorePoints->setSelectionMode(QAbstractItemView::SingleSelection);
    gridRestorePoints->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridRestorePoints->verticalHeader()->hide();
    gridRestorePoints->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    gridRestorePoints->setColumnWidth(0, 180);

    btnMakePoint = new QPushButton("Make a restore point now", this);
    btnMakePoint->setObjectName("btnMakePoint");
    btnRestore = new QPushButton("Restore", this);
    btnRestore->setObjectName("btnRestore");
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnMakePoint);
    buttons->addStretch(1);
    buttons->addWidget(btnRestore);
    buttons->addWidget(btnClose);
    auto *column = new QVBoxLayout(this);
    column->addWidget(LabInfo);
    column->addWidget(gridRestorePoints, 1);
    column->addLayout(buttons);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnMakePoint, &QPushButton::clicked, this, &TRestorePointsForm::makeRequested);
    // Row -1 means nothing is selected, so nothing is emitted. Otherwise the row indexes points_
    // directly, which holds because setPoints fills the rows in list order.
    connect(btnRestore, &QPushButton::clicked, this, [this] {
        const int row = currentRow();
        if (row >= 0)
            emit restoreRequested(points_[row]);
    });
    connect(gridRestorePoints, &QTableWidget::itemSelectionChanged, this, &TRestorePointsForm::updateButtons);
    // Refilling with the kept list rewrites the headers and every reason in the new language; it
    // also selects the first row again, so an earlier selection is not kept.
    connect(&texts_, &LanguageEngine::languageChanged, this, [this] { setPoints(points_); });
    translateTitles();
    updateButtons();
}

QString TRestorePointsForm::dateTimeText(const QDateTime &when) {
    // Converted to local time first, with two spaces between the date and the time.
    return when.toLocalTime().toString("yyyy-MM-dd  HH:mm:ss");
}

QString TRestorePointsForm::reasonText(const LanguageEngine &texts, const RestorePoint &point) {
    // Checked before the reason, so a damaged point shows the damaged text whatever its reason
    // field holds.
    if (point.unreadable)
        return texts.text(section, "reasonUnreadable", "Damaged: its description is missing or unreadable");
    switch (point.reason) {
    case RestorePoint::Reason::Import:
        return texts.text(section, "reasonImport", "Before the import from device %1").arg(point.device);
    case RestorePoint::Reason::Manual:
        return texts.text(section, "reasonManual", "Made on request");
    case RestorePoint::Reason::BeforeRestore:
        return texts.text(section, "reasonBeforeRestore", "Before going back to the state of %1")
            .arg(dateTimeText(point.restoredPoint));
    }
    // Reached only for a reason value outside the cases above, which then shows an empty cell.
    return {};
}

void TRestorePointsForm::translateTitles() {
    gridRestorePoints->setHorizontalHeaderLabels(
        {texts_.text(section, "colCreated", "Date and time"), texts_.text(section, "colReason", "Made"),
         texts_.text(section, "colAnimals", "Animals"), texts_.text(section, "colResults", "Results")});
}

void TRestorePointsForm::setPoints(const QList<RestorePoint> &points) {
    // Stored first, so the Restore button and a later language change work from the same list the
    // rows show.
    points_ = points;
    translateTitles();
    const QLocale locale = localeOf(texts_);
    gridRestorePoints->setRowCount(int(points.size()));
    for (int row = 0; row < points.size(); ++row) {
        const RestorePoint &p = points[row];
        auto cell = [&](int column, const QString &text, Qt::Alignment alignment) {
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(alignment | Qt::AlignVCenter);
            gridRestorePoints->setItem(row, column, item);
        };
        cell(0, dateTimeText(p.created), Qt::AlignLeft);
        cell(1, reasonText(texts_, p), Qt::AlignLeft);
        // A damaged point's counts are left blank rather than shown as numbers.
        cell(2, p.unreadable ? QString() : locale.toString(p.animals), Qt::AlignRight);
        cell(3, p.unreadable ? QString() : locale.toString(p.results), Qt::AlignRight);
    }
    // Selects the first point, so Restore is ready straight after filling.
    if (!points.isEmpty())
        setCurrentRow(0);
    // Called here too, so the button follows the new rows even when the selection did not change,
    // as with an empty list.
    updateButtons();
}

int TRestorePointsForm::currentRow() const {
    const QList<QTableWidgetItem *> selected = gridRestorePoints->selectedItems();
    // With whole-row single selection every selected item lies in one row, so the first item's row
    // is the selection; -1 when none.
    return selected.isEmpty() ? -1 : selected.first()->row();
}

void TRestorePointsForm::setCurrentRow(int row) {
    gridRestorePoints->selectRow(row);
}

void TRestorePointsForm::updateButtons() {
    btnRestore->setEnabled(currentRow() >= 0);
}
