#include "FTDIthread.h"
#include "KxApplication.h"
#include "MainUniKX.h"

#include "ProgramFont.h"

int main(int argc, char **argv) {
    KxApplication app(argc, argv);
    app.setApplicationName("KX_Data");
    app.setOrganizationName("KORVAT");
    ProgramFont::install();

    ftdiEventDeliveryCreate();
    int exitCode = 0;
    {
        TMainUniKXForm mainForm;
        mainForm.show();
        exitCode = app.exec();
    }
    ftdiEventDeliveryDestroy();
    return exitCode;
}
