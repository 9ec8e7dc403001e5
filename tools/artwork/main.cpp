// kx_artwork <images folder> <program folder> <desktop folder> <icon name>
// Draws every picture of the program and writes it under the folders; the desktop icons are
// named after the desktop entry.
#include "ArtFonts.h"
#include "ArtOutput.h"
#include "BannerArt.h"
#include "ChartGlyphArt.h"
#include "CommandIconArt.h"
#include "ContactArt.h"
#include "DesktopIconArt.h"
#include "FlagArt.h"
#include "KindButtonArt.h"
#include "MakerLogo.h"
#include "PlaceholderArt.h"
#include "SceneArt.h"

#include <QGuiApplication>
#include <QTextStream>
#include <exception>

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 5) {
        err << "usage: kx_artwork <images folder> <program folder> <desktop folder> <icon name>\n";
        return 2;
    }
    ArtFonts::load();
    ArtOutput out(args.at(1), args.at(2));
    try {
        KindButtonArt::writeAll(out);
        MakerLogo::writeAll(out);
        BannerArt::writeAll(out);
        SceneArt::writeAll(out);
        FlagArt::writeAll(out);
        CommandIconArt::writeAll(out);
        ChartGlyphArt::writeAll(out);
        ContactArt::writeAll(out);
        PlaceholderArt::writeAll(out);
        DesktopIconArt::writeAll(args.at(3), args.at(4));
    } catch (const std::exception &e) {
        err << "kx_artwork: " << e.what() << "\n";
        return 1;
    }
    QTextStream(stdout) << out.written().size() << " pictures written\n";
    return 0;
}
