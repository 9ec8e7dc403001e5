#include "KxApplication.h"
#include "MainUniKX.h"

#include "ProgramFont.h"

int main(int argc, char **argv)
{
    KxApplication app(argc, argv);
    app.setApplicationName("KX_Data");
    app.setOrganizationName("KORVAT");
    ProgramFont::install();

    TMainUniKXForm mainForm;
    mainForm.show();
    return app.exec();
}
