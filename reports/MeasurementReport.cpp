/*
 * Drives the report of marked objects. Two SQL queries on the shared connection, one for the
 * objects and one for the current object's results, are wrapped as the report engine's two
 * datasets, and each move of the objects dataset runs the results query again for the new key.
 * LoadReportTemplate or openObjectsAt must run first, so that the queries exist before the engine
 * walks them. The exports put a MarkedRowsAhead in the engine for the length of their walk and put
 * the query datasets back afterwards, also when the walk throws. The flat table export and the
 * marked-results check read the database without the report's queries.
 */
#include "MeasurementReport.h"

#include "CsvWriter.h"
#include "MarkedResultRows.h"
#include "MarkedRowsAhead.h"
#include "QueryTexts.h"
#include "SaveFileWriter.h"
#include "SqlRun.h"
#include "TemplateFields.h"
#include "XlsxWriter.h"

#include <QDir>

namespace {

// Indexed by language number. templateFileName falls back to index 0 for any number outside 0..5,
// so this order must match those numbers and the list must hold six names.
const char *const templateFiles[] = {"KorvKXrep_en.fr3", "KorvKXrep_pl.fr3", "KorvKXrep_de.fr3",
                                     "KorvKXrep_fr.fr3", "KorvKXrep_es.fr3", "KorvKXrep_ru.fr3"};

// The first measurement is shown as a percentage.
const QString percentField = QStringLiteral("DANE1");
// Set both on the query results dataset and on each read-ahead results dataset, so the report and
// the data exports format this field alike.
const QString percentFormat = QStringLiteral("#.0'%'");

} // namespace

// The queries are built on db_ after it is moved in, and the datasets wrap queries built before
// them; both rely on the members' declaration order in the class.
MeasurementReport::MeasurementReport(QSqlDatabase db, QString programPath)
    : db_(std::move(db))
    , programPath_(std::move(programPath))
    , objects_(db_)
    , results_(db_)
    , frxDBObiekty_(QStringLiteral("frxDBObiekty"), objects_)
    , frxDBWyniki_(QStringLiteral("frxDBWyniki"), results_) {
    // The results are walked once per object, so no row needs to be kept behind the current one.
    results_.setForwardOnly(true);
    frxDBWyniki_.setDisplayFormat(percentField, percentFormat);
    engine_.setDataset(&frxDBObiekty_);
    engine_.setDataset(&frxDBWyniki_);
    // A move of the query objects dataset reloads that object's results. A move of the read-ahead
    // objects dataset needs no reload, since MarkedRowsAhead fills its results on each move. Any
    // other move, such as one of the results, returns here uncounted. Both objects cases then
    // report one more object read, with total 0.
    engine_.setRecordMoved([this](ReportDataset &dataset) {
        if (&dataset == &frxDBObiekty_)
            frxDBObiektyNext();
        else if (!rowsAhead_ || &dataset != &rowsAhead_->objects())
            return;
        if (objectProgress_)
            objectProgress_(++objectsRead_, 0);
    });
}

QString MeasurementReport::templateFileName(int languageIndex) {
    // Example: -1 or 6 both give index 0, the first file name.
    const int index = languageIndex >= 0 && languageIndex < 6 ? languageIndex : 0;
    return QString::fromLatin1(templateFiles[index]);
}

QString MeasurementReport::templatePath() const {
    return QDir(programPath_).filePath(templateFileName(language_));
}

void MeasurementReport::openObjects() {
    // A new pass is where the program connects again after the server was away. The queries
    // are made afresh: statements of a connection that broke cannot run on the new one.
    SqlRun::ensureConnected(db_);
    // New QSqlQuery objects replace the old statements, and resultsPrepared_ is cleared so that
    // the next frxDBObiektyNext prepares the results query on the new connection.
    objects_ = QSqlQuery(db_);
    results_ = QSqlQuery(db_);
    // A new QSqlQuery starts scrollable, so forward-only must be set again.
    results_.setForwardOnly(true);
    resultsPrepared_ = false;
    SqlRun::prepare(objects_, QueryTexts::markedObjects(QStringLiteral("*"), tieOrder_));
    objects_.bindValue(QStringLiteral(":IDdev"), deviceKind_);
    SqlRun::exec(objects_);
    // Leaves the query on the first object, or invalid when there is none; frxDBObiektyNext then
    // binds key 0.
    objects_.first();
}

void MeasurementReport::LoadReportTemplate() {
    // Objects are opened first, because loading results needs the current object's key.
    openObjects();
    frxDBObiektyNext();
    engine_.loadFromFile(templatePath());
}

void MeasurementReport::frxDBObiektyNext() {
    // Releases the previous run's result set before the same prepared statement is bound and run
    // again.
    results_.finish();
    // Prepared once and run again for each object: preparing costs the engine a parse apiece.
    if (!resultsPrepared_) {
        SqlRun::prepare(results_, QueryTexts::markedResults());
        resultsPrepared_ = true;
    }
    results_.bindValue(QStringLiteral(":IDobj"),
                       objects_.isValid() ? objects_.value(QStringLiteral("IDOB")).toInt() : 0);
    SqlRun::exec(results_);
    results_.first();
}

void MeasurementReport::openObjectsAt(int idob) {
    openObjects();
    // Linear scan from the first object. When the key is absent, the scan runs past the end and
    // the next step goes back to the first; an empty list stays invalid.
    while (objects_.isValid() && objects_.value(QStringLiteral("IDOB")).toInt() != idob)
        objects_.next();
    if (!objects_.isValid())
        objects_.first();
}

template <typename Result> Result MeasurementReport::inReadTransaction(const std::function<Result()> &read) {
    // One read transaction for all the result queries of a pass: each query run on its own
    // would end in a commit of its own, which costs a disk write apiece.
    const bool ownTransaction = db_.transaction();
    try {
        Result result = read();
        if (ownTransaction)
            db_.commit();
        return result;
    } catch (...) {
        if (ownTransaction)
            db_.rollback();
        throw;
    }
}

PreparedReport MeasurementReport::prepare() {
    return inReadTransaction<PreparedReport>([this] { return engine_.prepare(); });
}

PdfDocumentInfo MeasurementReport::pdfInfo() const {
    const QString title = engine_.reportTemplate().title;
    return {title, QStringLiteral("KX_Data"), title, QStringLiteral("KX_Data")};
}

void MeasurementReport::exportPdf(const QString &fileName, const Progress &progress) {
    const ReportPage &page = engine_.reportTemplate().page;
    // Both counters are captured by reference by the callbacks below; total stays 0 until the
    // engine reports the page count. Example: after a count of 3, the following pages report 1/3,
    // 2/3 and 3/3.
    int total = 0;
    int done = 0;
    // Handed to the PDF writer, which calls it with its own page sink; each prepared page is
    // passed on first and counted after.
    const auto producePages = [&](const std::function<void(const PreparedPage &)> &emitPage) {
        engine_.preparePages(
            [&](const PreparedPage &prepared) {
                emitPage(prepared);
                if (progress)
                    progress(++done, total);
            },
            [&](int pages) {
                total = pages;
                if (progress)
                    progress(0, total);
            });
    };
    // While the pages are laid out and counted, each object read says that work goes on.
    const Progress layingOut = [&](int, int) {
        if (progress)
            progress(0, 0);
    };
    // The PDF is written inside the read-ahead walk, so the engine lays out pages from the
    // thread-fed datasets.
    withRowsReadAhead<bool>(layingOut, [&] {
        PdfReportWriter::writeFile(QSizeF(page.widthMm, page.heightMm), producePages, fileName, pdfInfo());
        return true;
    });
}

// The exports walk the rows while a thread of their own reads them ahead.
template <typename Result>
Result MeasurementReport::withRowsReadAhead(const Progress &progress, const std::function<Result()> &walk) {
    const ReportTemplate &used = engine_.reportTemplate();
    // Only the fields the template reads from each dataset, looked up by the datasets' names, are
    // passed on.
    MarkedRowsAhead ahead(db_.connectionName(), deviceKind_, fieldsRead(used, frxDBObiekty_.name()),
                          fieldsRead(used, frxDBWyniki_.name()), tieOrder_);
    ahead.setResultDisplayFormat(percentField, percentFormat);
    engine_.setDataset(&ahead.objects());
    engine_.setDataset(&ahead.results());
    // rowsAhead_ points to a local; restore clears it on every way out, so the move handler stops
    // matching it once the walk ends.
    rowsAhead_ = &ahead;
    objectProgress_ = progress;
    // Reset for each walk, so progress counts from 1.
    objectsRead_ = 0;
    const auto restore = [this] {
        engine_.setDataset(&frxDBObiekty_);
        engine_.setDataset(&frxDBWyniki_);
        rowsAhead_ = nullptr;
        objectProgress_ = {};
    };
    // restore runs before the rethrow; ahead is destroyed only when the function returns, after
    // the engine holds the query datasets again.
    try {
        Result result = walk();
        restore();
        return result;
    } catch (...) {
        restore();
        throw;
    }
}

ExportGrid MeasurementReport::exportGrid() {
    // With no progress, the move handler makes no progress calls.
    return withRowsReadAhead<ExportGrid>({}, [this] { return engine_.dataBandGrid(); });
}

WriteResult MeasurementReport::exportData(ExportFormat format, const QString &fileName,
                                          const WindowsCodePage &codePage, const Progress &progress) {
    // A callable that the writer drives: reading ahead starts only when the writer asks for rows
    // and ends when the walk returns. The columns are taken from the engine before that.
    const ExportRowSource rows = [&](const ExportRowSink &emitRow) {
        withRowsReadAhead<bool>(progress, [&] {
            engine_.dataBandRows(emitRow);
            return true;
        });
    };
    return ExportFileWriter::write(engine_.dataBandColumns(), rows, format, fileName, codePage);
}

WriteResult MeasurementReport::exportTable(ExportFormat format, const QString &fileName,
                                           const FlatCaptions &captions) const {
    // Reads through MarkedResultRows, without the report's queries or template.
    const MarkedResultRows rows(db_, deviceKind_, tieOrder_);
    // Any format other than Xlsx is written as CSV.
    if (format == ExportFormat::Xlsx)
        return XlsxWriter::writeFile(captions, rows.source(), fileName);
    return SaveFileWriter::writeFile(
        fileName, [&](QIODevice *device) { return CsvWriter::write(captions, rows.source(), device); });
}

bool MeasurementReport::hasMarkedResults(int deviceKind) const {
    // A local handle, because ensureConnected needs a non-const one in this const method.
    QSqlDatabase db = db_;
    SqlRun::ensureConnected(db);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // first 1 stops at the first matching pair, so at most one row comes back.
    SqlRun::prepare(query, QStringLiteral("select first 1 1 from OBIEKTY o join WYNIKI w on w.IDOB = o.IDOB\n"
                                          "where o.IDDEV = :IDdev and o.REZI2 > 0 and w.REZI1 > 0"));
    query.bindValue(QStringLiteral(":IDdev"), deviceKind);
    SqlRun::exec(query);
    // True when a row was found.
    return query.next();
}
