/*
 * Sets the application font to Tahoma at 16 pixels when it is available, loading Wine's copy when
 * the system lacks it, and records in boldTahoma whether bold text may use Tahoma.
 */
#include "ProgramFont.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>

namespace {
bool boldTahoma = true;
}

namespace ProgramFont {

void install() {
    if (!QFontDatabase::families().contains("Tahoma")) {
        // Wine's bold face is drawn thin and wide, so only its regular face is used.
        const QString regular = "/usr/share/wine/fonts/tahoma.ttf";
        if (QFile::exists(regular))
            QFontDatabase::addApplicationFont(regular);
        boldTahoma = false;
    }
    QFont font = QApplication::font();
    if (QFontDatabase::families().contains("Tahoma"))
        font.setFamily("Tahoma");
    font.setPixelSize(16);
    QApplication::setFont(font);
}

} // namespace ProgramFont

QFont ProgramFont::bold(int pixelSize) {
    QFont font = QApplication::font();
    // Any family other than Tahoma, or Wine's Tahoma, falls back to DejaVu Sans for bold.
    if (font.family() != "Tahoma" || !boldTahoma)
        font.setFamily("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}
