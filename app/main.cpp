#include "FTDIthread.h"
#include "KxApplication.h"
#include "KxError.h"
#include "MainUniKX.h"
#include "ProgramFont.h"
#include "ServerOption.h"

#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char **argv) {
    KxApplication app(argc, argv);
    app.setApplicationName("KX_Data");
    app.setOrganizationName("KORVAT");

    MainWindowPlaces places;
    QCommandLineParser parser;
    parser.addHelpOption();
    ServerOption::add(parser);
    parser.process(app);
    try {
        places.server = ServerOption::target(parser);
    } catch (const KxError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    ProgramFont::install();
    ftdiEventDeliveryCreate();
    int exitCode = 0;
    {
        TMainUniKXForm mainForm(places);
        mainForm.show();
        exitCode = app.exec();
    }
    ftdiEventDeliveryDestroy();
    return exitCode;
}
