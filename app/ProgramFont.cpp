#include "ProgramFont.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>

namespace ProgramFont {

void install()
{
    if (!QFontDatabase::families().contains("Tahoma")) {
        for (const char *file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
            if (QFile::exists(file))
                QFontDatabase::addApplicationFont(file);
    }
    QFont font = QApplication::font();
    if (QFontDatabase::families().contains("Tahoma"))
        font.setFamily("Tahoma");
    font.setPixelSize(16);
    QApplication::setFont(font);
}

} // namespace ProgramFont
