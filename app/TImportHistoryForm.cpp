/*
 * Shows past imports in a read-only table, one row per ImportSummary in the order given.
 * setImports keeps a copy of the list, so when LanguageEngine reports a language change the column
 * titles and the translated cells (device, outcome, duration) can be rebuilt from it. Counts and
 * the computer name are written as they are, and the read and new counts share one cell.
 */
#include "TImportHistoryForm.h"

#include "ImportSummaryTexts.h"
#include "LanguageEngine.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order of these columns must match the order of titles in setTitles; ColumnCount is the
// number of columns.
enum Column { Started, Device, Outcome, Objects, Results, Skipped, Empty, Duration, Computer, ColumnCount };

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    // Without ItemIsEditable a cell stays read-only even if the table's edit triggers change.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

TImportHistoryForm::TImportHistoryForm(LanguageEngine &language, QWidget *parent)
    : QDialog(parent)
    , language_(language) {
    setObjectName(QStringLiteral("ImportHistoryForm"));
    setWindowTitle(QStringLiteral("Past imports"));
    resize(1180, 460);

    GridImports = new QTableWidget(0, ColumnCount, this);
    GridImports->setObjectName(QStringLiteral("GridImports"));
    GridImports->verticalHeader()->hide();
    GridImports->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridImports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridImports->horizontalHeader()->setStretchLastSection(true);

    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setMinimumSize(160, 36);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    auto *column = new QVBoxLayout(this);
    column->addWidget(GridImports, 1);
    column->addLayout(buttons);

    setTitles();
    // The cells hold translated text, so a language change rebuilds every row from the stored list
    // and not just the headers.
    connect(&language_, &LanguageEngine::languageChanged, this, [this] {
        setTitles();
        setImports(imports_);
    });
}

void TImportHistoryForm::setTitles() {
    const QString s = QString::fromLatin1(section);
    GridImports->setHorizontalHeaderLabels({
        language_.text(s, "colStarted", "Date"),
        language_.text(s, "colDevice", "Device"),
        language_.text(s, "colOutcome", "How it ended"),
        language_.text(s, "colObjects", "Animals (new)"),
        language_.text(s, "colResults", "Results (new)"),
        language_.text(s, "colSkipped", "Skipped"),
        language_.text(s, "colEmpty", "Without results"),
        language_.text(s, "colDuration", "Duration"),
        language_.text(s, "colComputer", "Computer"),
    });
}

void TImportHistoryForm::setImports(const QList<ImportSummary> &imports) {
    imports_ = imports;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Rows beyond the new count are dropped and each remaining cell is replaced by setItem, so a
    // shorter list leaves no stale rows behind.
    GridImports->setRowCount(int(imports.size()));
    for (int row = 0; row < imports.size(); ++row) {
        const ImportSummary &s = imports[row];
        // A fixed date format, not the locale's, so dates read the same in every language.
        GridImports->setItem(row, Started, cell(s.started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        GridImports->setItem(row, Device, cell(ImportSummaryTexts::device(s, language_)));
        GridImports->setItem(row, Outcome, cell(ImportSummaryTexts::outcome(s.outcome, language_)));
        // The number read followed by how many were new in brackets: 12 animals read, 3 of them
        // new, gives 12 (3).
        GridImports->setItem(row, Objects,
                             cell(QStringLiteral("%1 (%2)").arg(s.objectsRead).arg(s.objectsNew), right));
        GridImports->setItem(row, Results,
                             cell(QStringLiteral("%1 (%2)").arg(s.resultsRead).arg(s.resultsNew), right));
        GridImports->setItem(row, Skipped, cell(QString::number(s.skippedImpossible), right));
        GridImports->setItem(row, Empty, cell(QString::number(s.emptyReplies), right));
        GridImports->setItem(row, Duration,
                             cell(ImportSummaryTexts::duration(s.durationMs, language_), right));
        GridImports->setItem(row, Computer, cell(s.computer));
    }
    // Columns fit their contents after every fill, and the last one still stretches to the table's
    // edge.
    GridImports->resizeColumnsToContents();
}
