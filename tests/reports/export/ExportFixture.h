#pragma once

#include "ExportGrid.h"

#include <QString>
#include <QStringList>

// Grids and helpers shared by the export tests.
namespace ExportFixture {

// One object (bold name line, two-line description, picture) with five results whose comments
// hold a semicolon, quotes, line breaks, an empty text and Polish/Cyrillic letters.
ExportGrid smallGrid();

// rows x 3: a long Polish/Cyrillic text, a number and a long ASCII text, all depending on the row,
// so an independent reader can regenerate what each cell must hold.
ExportGrid largeGrid(int rows);

// Runs a script under Debian's Python (the one that has python3-xlrd and python3-odf) and returns
// its standard output; fails the calling test on a non-zero exit.
QByteArray runPython(const QString &script, const QStringList &arguments, bool *ok);

} // namespace ExportFixture
