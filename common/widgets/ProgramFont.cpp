/*
 * Decides once per process whether the system has the designed family, and registers a font file
 * from a fixed path when it does not. Pixel-sized, point-sized and bold fonts are then built on
 * that family. The check runs on the first call of registerFaces, install or boldFamily.
 */
#include "ProgramFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

const QString tahoma = QStringLiteral("Tahoma");

// Whether the system itself has Tahoma, decided before Wine's copy is registered.
bool systemHasTahoma() {
    // The lambda runs only once, so the answer reflects the system before the registered file adds
    // the family; any later family list would include it.
    static const bool present = [] {
        const bool system = QFontDatabase::families().contains(tahoma, Qt::CaseInsensitive);
        if (!system) {
            const QString regular = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
            if (QFile::exists(regular))
                QFontDatabase::addApplicationFont(regular);
        }
        return system;
    }();
    return present;
}

} // namespace

namespace ProgramFont {

QString family() {
    return tahoma;
}

QString boldFamily() {
    return systemHasTahoma() ? tahoma : QStringLiteral("DejaVu Sans");
}

void registerFaces() {
    systemHasTahoma();
}

void install() {
    registerFaces();
    QFont font = QGuiApplication::font();
    // This check is case-sensitive, unlike the one above; when it fails, the application font
    // keeps its family and only its pixel size changes.
    if (QFontDatabase::families().contains(tahoma))
        font.setFamily(tahoma);
    font.setPixelSize(16);
    QGuiApplication::setFont(font);
}

QFont ofPixels(int pixelSize) {
    QFont font(family());
    font.setPixelSize(pixelSize);
    return font;
}

QFont ofPoints(int pointSize) {
    return QFont(family(), pointSize);
}

QFont bold(QFont font) {
    // Only fonts of the designed family switch to the bold family; any other family keeps its own
    // face and is just made bold.
    if (font.family().compare(tahoma, Qt::CaseInsensitive) == 0)
        font.setFamily(boldFamily());
    font.setBold(true);
    return font;
}

QFont bold(int pixelSize) {
    return bold(ofPixels(pixelSize));
}

} // namespace ProgramFont
