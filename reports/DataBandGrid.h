#pragma once

#include "ExportGrid.h"
#include "PreparedReport.h"

// The contents of a prepared report's data bands as rows and columns for the data export: each
// distinct left edge of a data-band object is a column, each distinct top edge (in page order) a
// row. Titles, headers, footers and page bands are left out.
namespace DataBandGrid {

ExportGrid build(const PreparedReport &report);

} // namespace DataBandGrid
