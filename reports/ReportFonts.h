#pragma once

#include <QFont>
#include <QString>

// Fonts for report texts. The designed faces (Tahoma, Arial) are used where installed; Tahoma is
// also looked for in the Windows-compatible fonts some systems carry outside the font path.
namespace ReportFonts {

QFont font(const QString &family, double points, bool bold, bool italic);

} // namespace ReportFonts
