#pragma once

#include "PreparedReport.h"

class QPrinter;

// Prints prepared pages on a printer set up by the caller (print dialog, page set-up).
namespace ReportPrinter {

// Prints pages `from` to `to` (0-based, inclusive; -1 for the last), each page at its real
// size from the paper's corner, shrunk when the paper is smaller. Throws KxError when the
// printer cannot be started.
void print(const PreparedReport &report, QPrinter &printer, int from = 0, int to = -1);

} // namespace ReportPrinter
