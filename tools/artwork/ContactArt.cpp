/*
 * Writes the contact dialog's pictures through ArtOutput. First comes one logo lockup per tagline
 * entry, each on its own 220 x 56 canvas, then the icon glyphs rendered at their listed sizes.
 * Both loops save under contact/ with the component name as file name, so a name shared by the two
 * tables would have its logo overwritten by the icon.
 */
#include "ContactArt.h"

#include "ArtOutput.h"
#include "GlyphCanvas.h"
#include "Glyphs.h"
#include "MakerLogo.h"

#include <QPainter>

namespace {

struct Tagline {
    const char *component;
    const char *text;
};

const Tagline taglines[] = {
    {"imgEN", "Measuring for livestock"},
    {"imgPL", "Pomiary w hodowli zwierz\u0105t"},
    {"imgDE", "Messtechnik f\u00fcr Nutztiere"},
    {"imgFR", "Mesures pour l\u2019\u00e9levage"},
    {"imgES", "Mediciones para la ganader\u00eda"},
    {"imgRU", "\u0418\u0437\u043c\u0435\u0440\u0435\u043d\u0438\u044f \u0432 "
              "\u0436\u0438\u0432\u043e\u0442\u043d\u043e\u0432\u043e\u0434\u0441\u0442\u0432\u0435"},
};

struct NamedGlyph {
    const char *component;
    int pixels;
    Glyph glyph;
};

} // namespace

void ContactArt::writeAll(ArtOutput &out) {
    const QSize logoSize(220, 56);
    for (const Tagline &tagline : taglines) {
        QImage logo = ArtOutput::canvas(logoSize);
        QPainter p(&logo);
        ArtOutput::prepare(p);
        // The lockup box leaves 2 pixels at each side and 4 at top and bottom: 2 + 216 + 2 = 220
        // and 4 + 48 + 4 = 56.
        MakerLogo::drawLockup(p, QRectF(2, 4, 216, 48), QString::fromUtf8(tagline.text));
        p.end();
        out.png(QStringLiteral("contact/%1.png").arg(QLatin1String(tagline.component)), logo, logoSize);
    }

    // Sized as the dialog lays them out: the line icons beside the texts, the social row larger.
    const NamedGlyph icons[] = {
        {"Image7", 28, Glyphs::telephone},    {"Image3", 28, Glyphs::house},
        {"Image6", 28, Glyphs::envelope},     {"Image4", 40, Glyphs::socialChat},
        {"Image5", 40, Glyphs::socialPhotos}, {"Image8", 40, Glyphs::socialVideo},
        {"Image1", 40, Glyphs::socialShare},
    };
    for (const NamedGlyph &icon : icons)
        out.png(QStringLiteral("contact/%1.png").arg(QLatin1String(icon.component)),
                renderGlyph(icon.glyph, icon.pixels), QSize(icon.pixels, icon.pixels));
}
