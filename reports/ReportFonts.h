#pragma once

#include <QFont>
#include <QString>

// Fonts for report texts. The designed faces (Tahoma, Arial) are used where installed; Tahoma and
// its bold face are the program font's (ProgramFont), so reports and windows look alike.
namespace ReportFonts {

QFont font(const QString &family, double points, bool bold, bool italic);

} // namespace ReportFonts
