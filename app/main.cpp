#include "KxApplication.h"
#include "MainUniKX.h"

#include <QFontDatabase>

int main(int argc, char **argv)
{
    KxApplication app(argc, argv);
    app.setApplicationName("KX_Data");
    app.setOrganizationName("KORVAT");
    if (QFontDatabase::families().contains("Tahoma")) {
        QFont font("Tahoma");
        font.setPixelSize(16);
        app.setFont(font);
    }

    TMainUniKXForm mainForm;
    mainForm.show();
    return app.exec();
}
