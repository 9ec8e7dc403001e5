#include "CommandIconArt.h"

#include "ArtOutput.h"
#include "GlyphCanvas.h"
#include "Glyphs.h"
#include "MakerLogo.h"

#include <QPainter>

namespace {

const int iconPixels = 24;

struct NamedGlyph {
    const char *name;
    Glyph glyph;
};

} // namespace

void CommandIconArt::writeAll(ArtOutput &out) {
    const NamedGlyph icons[] = {
        // The two editors share the editing icon, the two deletions the deletion icon.
        {"actMyname", Glyphs::pencil},
        {"ActResuComment", Glyphs::pencil},
        {"actDelObject", Glyphs::trash},
        {"actDelRekord", Glyphs::trash},
        {"btnSelectDate", Glyphs::calendarCheck},
        {"ok", Glyphs::check},
        {"cancel", Glyphs::cancel},
        // The small dialogs call their OK and Cancel buttons BitBtn1 and BitBtn2.
        {"BitBtn1", Glyphs::check},
        {"BitBtn2", Glyphs::cancel},
        {"ButtonConnect", Glyphs::startImport},
        {"btnRaport", Glyphs::report},
        {"btnExportPDF", Glyphs::pdf},
        {"actChart", Glyphs::chart},
        {"btnChart", Glyphs::chart},
        {"btnExportXLS", Glyphs::spreadsheet},
        // "Contact us" is BitBtn1 of the main window; main/ keeps it apart from the dialogs' OK.
        {"main/BitBtn1", Glyphs::contactCard},
    };
    for (const NamedGlyph &icon : icons)
        out.png(QStringLiteral("icons/%1.png").arg(QLatin1String(icon.name)),
                renderGlyph(icon.glyph, iconPixels), QSize(iconPixels, iconPixels));

    const QSize appSize(256, 256);
    QImage app = ArtOutput::canvas(appSize);
    QPainter p(&app);
    ArtOutput::prepare(p);
    MakerLogo::drawMark(p, QRectF(8, 8, 240, 240));
    p.end();
    out.png(QStringLiteral("icons/app.png"), app, appSize);
}
