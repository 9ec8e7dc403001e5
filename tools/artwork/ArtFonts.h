#pragma once

#include <QFont>
#include <QString>

// Fonts for the pictures' texts: Tahoma, the program's designed font, taken from fonts-wine
// (which ships it outside fontconfig's folders), else DejaVu Sans. Both cover Polish and Cyrillic.
class ArtFonts {
public:
    static void load();
    static QFont font(qreal pixelSize, bool bold = false);
    static QString family();

private:
    static QString loadedFamily;
};
