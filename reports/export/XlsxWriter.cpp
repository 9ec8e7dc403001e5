/*
 * Writes the flat table to an .xlsx file through libxlsxwriter in constant-memory mode, into a
 * temporary file beside the target that is renamed over it only after the workbook closes without
 * error. writeFile creates the workbook, and one SheetWriter per sheet writes the header row and
 * then each row the row source hands over, moving to a new sheet when the current one holds
 * rowsPerSheet rows. Each SheetWriter keeps its first library error and the widest text of each
 * column, which finish() turns into column widths, a frozen header row and an autofilter. An error
 * from a sheet is reported before an error from closing the workbook.
 */
#include "XlsxWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <xlsxwriter.h>

namespace {

// The five columns are animal, description, measured date-time, result and comment, in the order
// writeFile fills them.
constexpr int columnCount = 5;
// The longest text a cell takes; longer values are cut to this many UTF-16 code units.
constexpr int maxCellChars = 32767;
// The cap that finish() applies to every column's width, in characters.
constexpr double widestColumn = 80;
constexpr char dateTimeFormat[] = "dd.mm.yyyy hh:mm";

// Read and write for everyone the user's file-creation mask allows, as a newly created file gets.
QFile::Permissions newFilePermissions() {
    // The umask can only be read by setting it, so it is set to 0 and restored at once. A mask of
    // 022 gives mode 0644: owner read and write, group and others read.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFile::Permissions permissions;
    const std::pair<mode_t, QFile::Permissions> bits[] = {{S_IRUSR, QFile::ReadOwner | QFile::ReadUser},
                                                          {S_IWUSR, QFile::WriteOwner | QFile::WriteUser},
                                                          {S_IRGRP, QFile::ReadGroup},
                                                          {S_IWGRP, QFile::WriteGroup},
                                                          {S_IROTH, QFile::ReadOther},
                                                          {S_IWOTH, QFile::WriteOther}};
    for (const auto &[bit, permission] : bits)
        if (mode & bit)
            permissions |= permission;
    return permissions;
}

// The message every failure of writeFile carries, with the path in the platform's separators.
QString failure(const QString &fileName, const QString &reason) {
    return QStringLiteral("Cannot write the file \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
}

// Writes one sheet and keeps the widest text of each column, in characters.
class SheetWriter {
public:
    // Both formats belong to the workbook, so they stay valid for the workbook's whole life.
    SheetWriter(lxw_workbook *book, lxw_worksheet *sheet)
        : sheet_(sheet)
        , bold_(workbook_add_format(book))
        , dateTime_(workbook_add_format(book)) {
        format_set_bold(bold_);
        format_set_num_format(dateTime_, dateTimeFormat);
        widths_.fill(0);
        // sizeof counts the terminating null, giving 17 for the 16 characters of the format.
        // dateTime() never widens the column, so this is its only width.
        widths_[2] = sizeof dateTimeFormat;
    }

    // An empty text leaves the cell blank and does not widen the column. The width counts one
    // character of margin, or two for bold.
    void text(int column, const QString &value, bool bold = false) {
        if (value.isEmpty())
            return;
        const QString kept = value.size() > maxCellChars ? value.left(maxCellChars) : value;
        keep(worksheet_write_string(sheet_, row_, lxw_col_t(column), kept.toUtf8().constData(),
                                    bold ? bold_ : nullptr));
        widths_[column] = qMax(widths_[column], double(kept.size()) + (bold ? 2 : 1));
    }

    void number(int column, double value) {
        keep(worksheet_write_number(sheet_, row_, lxw_col_t(column), value, nullptr));
        // The width is estimated from Qt's shortest text of the number, so 1234.5 counts 6 + 1
        // characters.
        widths_[column] = qMax(widths_[column], double(QString::number(value).size()) + 1);
    }

    void dateTime(int column, const QDateTime &value) {
        if (!value.isValid())
            return;
        const QDate date = value.date();
        const QTime time = value.time();
        // Milliseconds go into the fractional second, which is the only sub-second field
        // lxw_datetime has.
        lxw_datetime cell = {date.year(), date.month(),  date.day(),
                             time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
        keep(worksheet_write_datetime(sheet_, row_, lxw_col_t(column), &cell, dateTime_));
    }

    // This is called once per row, header included, so rowsWritten() counts the header too.
    void nextRow() { ++row_; }
    int rowsWritten() const { return int(row_); }

    void finish() {
        for (int column = 0; column < columnCount; ++column)
            keep(worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column),
                                      qMin(widths_[column], widestColumn), nullptr));
        worksheet_freeze_panes(sheet_, 1, 0);
        // The filter spans the header and every written row. qMax keeps the range at row 0 when
        // nothing was written.
        keep(worksheet_autofilter(sheet_, 0, 0, lxw_row_t(qMax(0, int(row_) - 1)), columnCount - 1));
    }

    lxw_error error() const { return error_; }

private:
    // Only the first error is kept. Later calls still run, so the sheet is written as far as the
    // library allows.
    void keep(lxw_error error) {
        if (error_ == LXW_NO_ERROR)
            error_ = error;
    }

    lxw_worksheet *sheet_;
    lxw_format *bold_;
    lxw_format *dateTime_;
    lxw_row_t row_ = 0;
    std::array<double, columnCount> widths_;
    lxw_error error_ = LXW_NO_ERROR;
};

} // namespace

WriteResult XlsxWriter::writeFile(const FlatCaptions &captions, const FlatRowSource &rows,
                                  const QString &fileName, int rowsPerSheet) {
    const QFileInfo target(fileName);
    // This is checked first so that a missing directory gives a plain reason instead of the
    // temporary file's error.
    if (!target.dir().exists())
        return WriteResult::failure(failure(fileName, QStringLiteral("No such file or directory")));
    // The temporary file sits in the target's directory, so the final rename stays within one file
    // system.
    QTemporaryFile partial(target.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!partial.open())
        return WriteResult::failure(failure(fileName, partial.errorString()));
    // Only the name is wanted. Closing the file lets libxlsxwriter create and write it at that
    // path, while partial still removes it on every early return.
    partial.close();
    const QByteArray partialPath = QFile::encodeName(partial.fileName());

    lxw_workbook_options options = {};
    // Constant-memory mode flushes each row when the next one begins, so rows must be written in
    // order, as the row source gives them.
    options.constant_memory = LXW_TRUE;
    // Freed without writing when the rows cannot be read to the end; workbook_close frees it otherwise.
    std::unique_ptr<lxw_workbook, void (*)(lxw_workbook *)> book(
        workbook_new_opt(partialPath.constData(), &options), lxw_workbook_free);
    if (!book)
        return WriteResult::failure(failure(fileName, QStringLiteral("the workbook cannot be created")));
    // Each sheet starts with the header row; a sheet that is full continues on the next one.
    std::optional<SheetWriter> sheet;
    lxw_error sheetError = LXW_NO_ERROR;
    // finishSheet folds the sheet's first error into sheetError, so the earliest failing sheet's
    // error is the one kept.
    const auto finishSheet = [&] {
        sheet->finish();
        if (sheetError == LXW_NO_ERROR)
            sheetError = sheet->error();
    };
    // With rowsPerSheet at 3, each sheet holds the header and two rows. The third row finds
    // rowsWritten() at 3 and starts the next sheet.
    const auto startSheet = [&] {
        if (sheet)
            finishSheet();
        sheet.emplace(book.get(), workbook_add_worksheet(book.get(), nullptr));
        sheet->text(0, captions.animal, true);
        sheet->text(1, captions.description, true);
        sheet->text(2, captions.measured, true);
        sheet->text(3, captions.result, true);
        sheet->text(4, captions.comment, true);
        sheet->nextRow();
    };
    startSheet();
    // Each row is written in full before the next. An empty result or an invalid date leaves that
    // cell blank.
    rows([&](const FlatRow &row) {
        if (sheet->rowsWritten() >= rowsPerSheet)
            startSheet();
        sheet->text(0, row.animal);
        sheet->text(1, row.description);
        sheet->dateTime(2, row.measured);
        if (row.result)
            sheet->number(3, *row.result);
        sheet->text(4, row.comment);
        sheet->nextRow();
    });
    finishSheet();

    // errno is cleared so that a value left over from earlier calls is not reported as the reason.
    errno = 0;
    // release() comes before the call, which keeps the unique_ptr from freeing the workbook a
    // second time.
    const lxw_error closed = workbook_close(book.release());
    // The library names its own step that failed; the system's reason (a full disk) is errno's.
    const int systemError = errno;
    const lxw_error error = sheetError != LXW_NO_ERROR ? sheetError : closed;
    if (error != LXW_NO_ERROR) {
        QString reason = QString::fromUtf8(lxw_strerror(error));
        // The system's text is added only when the close failed, since errno says nothing about
        // sheet errors.
        if (closed != LXW_NO_ERROR && systemError != 0)
            reason += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemError)));
        return WriteResult::failure(failure(fileName, reason));
    }
    // The temporary file was made for the owner alone; the workbook gets the permissions every
    // other export file gets (those of the file it replaces, else the user's default).
    if (!partial.setPermissions(target.exists() ? QFile::permissions(fileName) : newFilePermissions()))
        return WriteResult::failure(failure(fileName, partial.errorString()));
    // On POSIX, rename replaces an existing target in one step, so the old file stays until the
    // new one is complete.
    if (std::rename(partialPath.constData(), QFile::encodeName(fileName).constData()) != 0)
        return WriteResult::failure(failure(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    // Without this, the QTemporaryFile destructor would try to remove the path it was created
    // under.
    partial.setAutoRemove(false);
    return WriteResult::success();
}
