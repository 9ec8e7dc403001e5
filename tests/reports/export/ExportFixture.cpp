/*
 * Builds ExportGrid fixtures for the export tests and runs Python checker scripts on their output.
 * smallGrid gives a three-column grid with fixed widths: a first row holding text and a filled red
 * picture, a row with CRLF inside a cell, then five result rows. Those rows mix semicolons,
 * quotes, trailing line breaks, an empty comment, a tab and several scripts with positive,
 * fractional and negative numbers. largeGrid gives many uniform rows. runPython runs a script from
 * the test data folder and returns its stdout.
 */
#include "ExportFixture.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QtTest>

namespace ExportFixture {

ExportGrid smallGrid() {
    ExportGrid grid(3);
    grid.setColumnWidth(0, 156);
    grid.setColumnWidth(1, 71);
    grid.setColumnWidth(2, 309);

    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));

    // appendRow returns the index of the new row, and that index addresses its cells. Column 1 of
    // the first row is left unset.
    int row = grid.appendRow();
    grid.setCell(row, 0, ExportCell::fromText(QStringLiteral("Animal: Łaciata 7"), true));
    grid.setCell(row, 2, ExportCell::fromPicture(picture, QSizeF(139, 74)));
    row = grid.appendRow();
    grid.setCell(row, 0, ExportCell::fromText(QStringLiteral("Black and white\r\nborn 2019")));

    const struct {
        const char *date;
        double value;
        const char *comment;
    } results[] = {
        {"05.03.2024    08:15", 12.5, "ok; fine"},
        {"05.03.2024    09:00", 7.25, "said \"hi\" twice"},
        {"06.03.2024    10:30", 3, "line one\r\nline two\r\n"},
        {"07.03.2024    11:45", 0.1, ""},
        {"08.03.2024    12:00", -4, "Zażółć gęślą jaźń, Привет\t€"},
    };
    for (const auto &result : results) {
        row = grid.appendRow();
        grid.setCell(row, 0, ExportCell::fromText(QString::fromUtf8(result.date)));
        grid.setCell(row, 1, ExportCell::fromNumber(result.value));
        grid.setCell(row, 2, ExportCell::fromText(QString::fromUtf8(result.comment)));
    }
    return grid;
}

ExportGrid largeGrid(int rows) {
    ExportGrid grid(3);
    // Cells are set by index without appendRow. Row i holds the text i, the number i*0.5 and a
    // comment; for example, row 3 holds 1.5.
    for (int i = 0; i < rows; ++i) {
        grid.setCell(
            i, 0,
            ExportCell::fromText(QStringLiteral("%1 Zażółć gęślą jaźń Съешь же ещё этих булок").arg(i)));
        grid.setCell(i, 1, ExportCell::fromNumber(i * 0.5));
        grid.setCell(i, 2,
                     ExportCell::fromText(QStringLiteral("comment number %1 with some padding text").arg(i)));
    }
    return grid;
}

QByteArray runPython(const QString &script, const QStringList &arguments, bool *ok) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(KX_TEST_DATA_DIR "/") + script} + arguments);
    const bool finished = process.waitForFinished(240000);
    *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!*ok)
        qWarning().noquote() << script << "failed:" << process.readAllStandardError();
    return process.readAllStandardOutput();
}

} // namespace ExportFixture
