// kx_artwork <images folder> <program folder>
// Draws every picture of the program and writes it under the two folders.
#include "ArtFonts.h"
#include "ArtOutput.h"
#include "BannerArt.h"
#include "ChartGlyphArt.h"
#include "CommandIconArt.h"
#include "ContactArt.h"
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
    if (args.size() != 3) {
        err << "usage: kx_artwork <images folder> <program folder>\n";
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
    } catch (const std::exception &e) {
        err << "kx_artwork: " << e.what() << "\n";
        return 1;
    }
    QTextStream(stdout) << out.written().size() << " pictures written\n";
    return 0;
}
