#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Reads a PDF back with poppler's tools, independent of the writer.
namespace PdfText {

inline QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of every page, in layout order; pages are separated by form feeds.
inline QStringList pages(const QString &pdf) {
    QStringList result =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(u'\f');
    if (!result.isEmpty() && result.last().trimmed().isEmpty())
        result.removeLast();
    return result;
}

} // namespace PdfText
