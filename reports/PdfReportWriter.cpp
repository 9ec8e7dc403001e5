/*
 * Turns prepared pages into a PDF, either onto any device or into a named file. The page producer
 * hands pages one at a time to a QPdfWriter, and PageRenderer paints each one with a single cache
 * shared across the whole document. Every byte passes through a WriteCheckingDevice, whose
 * buffered writer records the first failure. The buffer is flushed and checked only after the
 * painter has ended and the PDF writer is gone. The file variant wraps this in a QSaveFile so the
 * name only ever receives a complete document.
 */
#include "PdfReportWriter.h"

#include "BufferedFileWriter.h"
#include "KxError.h"
#include "PageRenderer.h"
#include "ReportUnits.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

// Passes writes on to the target in large blocks and keeps the first failure with its reason,
// taken when it happens. The PDF writer itself does not report a failing device, and the many
// small writes it makes would be held by a file's own buffer and fail only when the file is
// closed, with the reason (a full disk) lost by then.
class WriteCheckingDevice : public QIODevice {
public:
    explicit WriteCheckingDevice(QIODevice *target)
        : output_(target) {
        // QIODevice refuses writes to a device that is not open, so this wrapper opens itself for
        // writing at once; the target's own open state is left to the caller.
        open(QIODevice::WriteOnly);
    }
    // Writes what is held back; false when any write failed.
    bool finish() { return output_.finish().ok; }
    QString error() const { return output_.deviceReason(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Each write goes to the buffered writer, which holds data until a block fills; once it has
    // recorded a failure, -1 is returned to the PDF engine.
    qint64 writeData(const char *data, qint64 size) override {
        output_.write(data, size);
        return output_.failed() ? -1 : size;
    }

private:
    BufferedFileWriter output_;
};

QString xmlEscaped(const QString &text) {
    // XMP is XML, and this escaping covers the characters that would break its text nodes: <, >, &
    // and double quotes.
    return text.toHtmlEscaped();
}

// Author and subject reach the document through its XMP metadata.
QByteArray xmpMetadata(const PdfDocumentInfo &info) {
    // The creation date is the moment of writing, in UTC as ISO 8601 text, the form XMP dates
    // take.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
            "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
            "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
            "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
            " xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
            "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
            "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%3</rdf:li></rdf:Alt></dc:description>\n"
            "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
            "<xmp:CreateDate>%5</xmp:CreateDate>\n"
            "<pdf:Producer>Qt %6</pdf:Producer>\n"
            "</rdf:Description>\n"
            "</rdf:RDF>\n"
            "</x:xmpmeta>\n"
            "<?xpacket end='w'?>\n")
            .arg(xmlEscaped(info.title), xmlEscaped(info.author), xmlEscaped(info.subject),
                 xmlEscaped(info.creator), now, QString::fromLatin1(qVersion()));
    return xmp.toUtf8();
}

PdfReportWriter::PageProducer pagesOf(const PreparedReport &report) {
    // The report is captured by reference, so it must outlive every call of the returned function;
    // pages are handed over in their stored order.
    return [&report](const std::function<void(const PreparedPage &)> &page) {
        for (const PreparedPage &each : report.pages)
            page(each);
    };
}

} // namespace

namespace PdfReportWriter {

bool write(const QSizeF &pageSizeMm, const PageProducer &pages, QIODevice *device,
           const PdfDocumentInfo &info, QString *error) {
    // The writer and painter live in the inner scope so the PDF is finished before finish()
    // flushes the held-back bytes; checking earlier would miss the last writes.
    WriteCheckingDevice checked(device);
    {
        QPdfWriter writer(&checked);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        // Painter coordinates become report units, the same resolution passed to paint below.
        writer.setResolution(int(ReportUnits::dotsPerInch));
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        writer.setDocumentXmpMetadata(xmpMetadata(info));
        // Zero margins put the painter's origin at the page's top-left corner, where PageRenderer
        // expects it.
        writer.setPageLayout(QPageLayout(QPageSize(pageSizeMm, QPageSize::Millimeter), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        // One cache for the whole document, so a picture repeated on many pages is decoded and
        // embedded once.
        PageRenderer::Cache cache;
        bool first = true;
        pages([&](const PreparedPage &page) {
            // The writer begins with one page open, so a new page is started only before the
            // second and later pages.
            if (!first)
                writer.newPage();
            first = false;
            PageRenderer::paint(painter, page, ReportUnits::dotsPerInch, &cache);
        });
        painter.end();
    }
    // A failed write is reported here even though the PDF engine never learnt of it; when the
    // device gave no reason, a generic message is used so the caller never gets an empty one.
    if (!checked.finish()) {
        if (error) {
            *error = checked.error();
            if (error->isEmpty())
                *error = QStringLiteral("the data could not be written");
        }
        return false;
    }
    return true;
}

bool write(const PreparedReport &report, QIODevice *device, const PdfDocumentInfo &info, QString *error) {
    return write(QSizeF(report.pageWidthMm, report.pageHeightMm), pagesOf(report), device, info, error);
}

void writeFile(const QSizeF &pageSizeMm, const PageProducer &pages, const QString &fileName,
               const PdfDocumentInfo &info) {
    // QSaveFile writes to a temporary and puts it under the name only on commit(); after
    // cancelWriting() the temporary is discarded, so any existing file stays untouched.
    QSaveFile file(fileName);
    QString error;
    bool written = false;
    // Only one of three failures fills `error`: opening, writing (reason from write) or
    // committing; `written` becomes true only after a successful commit.
    if (!file.open(QIODevice::WriteOnly))
        error = file.errorString();
    else if (!write(pageSizeMm, pages, &file, info, &error))
        file.cancelWriting();
    else if (!(written = file.commit()))
        error = file.errorString();
    if (!written)
        throw KxError(QStringLiteral("Cannot write the PDF file \"%1\": %2").arg(fileName, error));
}

void writeFile(const PreparedReport &report, const QString &fileName, const PdfDocumentInfo &info) {
    writeFile(QSizeF(report.pageWidthMm, report.pageHeightMm), pagesOf(report), fileName, info);
}

} // namespace PdfReportWriter
