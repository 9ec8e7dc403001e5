#pragma once

#include "PreparedReport.h"

#include <QSizeF>
#include <QString>
#include <functional>

class QIODevice;

struct PdfDocumentInfo {
    QString title;
    QString author;
    QString subject;
    QString creator;
};

// Writes prepared pages as PDF (the newest version the toolkit offers, fonts embedded as
// subsets with their character maps, so texts can be searched and copied out).
namespace PdfReportWriter {

// Hands the pages over one at a time, in order, to the function it is called with; a page need
// not outlive that call, so a long report is never held whole.
using PageProducer = std::function<void(const std::function<void(const PreparedPage &)> &page)>;

bool write(const QSizeF &pageSizeMm, const PageProducer &pages, QIODevice *device,
           const PdfDocumentInfo &info, QString *error);
void writeFile(const QSizeF &pageSizeMm, const PageProducer &pages, const QString &fileName,
               const PdfDocumentInfo &info);

// Returns false with `error` set when the device does not take every byte.
bool write(const PreparedReport &report, QIODevice *device, const PdfDocumentInfo &info, QString *error);
// Writes the file through a temporary beside it, so a failure leaves no partial file under the
// name; throws KxError with the reason.
void writeFile(const PreparedReport &report, const QString &fileName, const PdfDocumentInfo &info);

} // namespace PdfReportWriter
