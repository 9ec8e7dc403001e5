#pragma once

#include <QFont>
#include <QString>

// Fonts for the pictures' texts, all covering Polish and Cyrillic. Regular text is Tahoma, the
// program's designed font, taken from fonts-wine (which ships it outside fontconfig's folders),
// else DejaVu Sans. Bold text is DejaVu Sans Bold: the free Tahoma's bold face renders thin and
// widely spaced, and DejaVu's Verdana-like bold matches Tahoma's shapes.
class ArtFonts {
public:
    static void load();
    static QFont font(qreal pixelSize, bool bold = false);

private:
    static QString regularFamily;
};
