/*
 * Renders the download banners, one JPEG for each pair of language and animal group, all 770 by
 * 270. Each banner is painted in layers on a white canvas: background gradients, then the faint
 * heads with the handheld device and its cable, then the white logo panel, then the two
 * instruction lines fitted into the left text column. writeAll calls the helpers in that order and
 * hands each image to ArtOutput with the expected size.
 */
#include "BannerArt.h"

#include "ArtFonts.h"
#include "ArtOutput.h"
#include "ArtPalette.h"
#include "HandheldDevice.h"
#include "HeadShapes.h"
#include "MakerLogo.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>
#include <stdexcept>

namespace {

const QSize bannerSize(770, 270);
// The text column starts below the logo panel, which ends at y 92, and runs down to y 262.
const QRectF textColumn(16, 108, 232, 154);

struct Instructions {
    const char *language;
    const char *load;
    const char *connect;
};

// Each row holds a code used in the file name, the heading line and the instruction line, all read
// with QString::fromUtf8.
const Instructions instructions[] = {
    {"EN", "Load data from the KX device\u2019s memory",
     "Turn on the device, connect it via USB and click START"},
    {"PL", "Wczytaj dane z pami\u0119ci urz\u0105dzenia KX",
     "W\u0142\u0105cz urz\u0105dzenie, pod\u0142\u0105cz je przez USB i kliknij START"},
    {"DE", "Daten aus dem Speicher des KX\u2011Ger\u00e4ts laden",
     "Ger\u00e4t einschalten, \u00fcber USB anschlie\u00dfen und auf START klicken"},
    {"FR", "Chargez les donn\u00e9es de la m\u00e9moire de l\u2019appareil KX",
     "Allumez l\u2019appareil, connectez-le en USB et cliquez sur START"},
    {"ES", "Cargue los datos de la memoria del dispositivo KX",
     "Encienda el dispositivo, con\u00e9ctelo por USB y haga clic en START"},
    {"RU",
     "\u0417\u0430\u0433\u0440\u0443\u0437\u0438\u0442\u0435 \u0434\u0430\u043d\u043d\u044b\u0435 "
     "\u0438\u0437 \u043f\u0430\u043c\u044f\u0442\u0438 \u043f\u0440\u0438\u0431\u043e\u0440\u0430 KX",
     "\u0412\u043a\u043b\u044e\u0447\u0438\u0442\u0435 \u043f\u0440\u0438\u0431\u043e\u0440, "
     "\u043f\u043e\u0434\u043a\u043b\u044e\u0447\u0438\u0442\u0435 \u0435\u0433\u043e \u043f\u043e USB "
     "\u0438 \u043d\u0430\u0436\u043c\u0438\u0442\u0435 START"},
};

// One animal group: the letter in the file name, the probe the device is drawn with, and the two
// head outlines laid faintly behind it.
struct Kind {
    const char *letter;
    HandheldDevice::Probe probe;
    QPainterPath backHead;
    QPainterPath frontHead;
};

// The main window's top band runs from CCE7F8 at the top to white; the banner starts from the
// same gradient and lays a light-blue wash over it that fades out towards its right edge, so that
// the banner meets the band without a seam.
void drawBackground(QPainter &p) {
    const QRect all(QPoint(0, 0), bannerSize);
    QLinearGradient band(0, 0, 0, 273);
    band.setColorAt(0, QColor(0xCC, 0xE7, 0xF8));
    band.setColorAt(1, Qt::white);
    p.fillRect(all, band);

    // The wash gets its own image because DestinationIn would otherwise cut away the band
    // underneath. The fade keeps the wash whole up to 80% of the width (x 616) and thins it to
    // nothing at 770.
    QImage wash(bannerSize, QImage::Format_ARGB32_Premultiplied);
    wash.fill(Qt::transparent);
    {
        QPainter w(&wash);
        QLinearGradient tint(0, 0, 0, bannerSize.height());
        tint.setColorAt(0, ArtPalette::bannerTop);
        tint.setColorAt(1, ArtPalette::bannerBottom);
        w.fillRect(all, tint);
        w.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, bannerSize.width(), 0);
        fade.setColorAt(0, Qt::black);
        fade.setColorAt(0.8, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        w.fillRect(all, fade);
    }
    p.drawImage(0, 0, wash);

    // A white glow centred at (590, 150) with radius 170 lightens the area behind the device.
    QRadialGradient glow(590, 150, 170);
    glow.setColorAt(0, QColor(255, 255, 255, 210));
    glow.setColorAt(0.6, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(QPoint(0, 0), bannerSize), glow);
}

void drawLogoPanel(QPainter &p) {
    const QRectF panel(12, 12, 236, 80);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x17, 0x3F, 0x5F, 28));
    // A translucent navy copy, offset 2 right and 3 down, is drawn first as the panel's shadow.
    p.drawRoundedRect(panel.translated(2, 3), 12, 12);
    p.setBrush(Qt::white);
    p.drawRoundedRect(panel, 12, 12);
    // The logo gets the panel minus a 12-unit margin on every side.
    MakerLogo::drawLockup(p, QRectF(24, 24, 212, 56));
}

// Both lines get the largest sizes at which they fit the text column together, preferring a
// heading of two lines, then of three, over a bigger one that breaks into more.
void drawInstructions(QPainter &p, const Instructions &text) {
    const QString load = QString::fromUtf8(text.load);
    const QString connect = QString::fromUtf8(text.connect);
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    const qreal gap = 14;
    const struct {
        int maxLines;
        int smallestSize;
    } preferences[] = {{2, 17}, {3, 15}, {99, 9}};
    for (const auto &[maxLines, smallestSize] : preferences) {
        for (int size = 20; size >= smallestSize; --size) {
            const QFont heading = ArtFonts::font(size, true);
            // Body text is 84% of the heading size: a heading of 20 gives 16.8, which ArtFonts
            // rounds to 17 px.
            const QFont body = ArtFonts::font(size * 0.84);
            const QFontMetricsF headingMetrics(heading);
            const QRectF headingBox = headingMetrics.boundingRect(textColumn, flags, load);
            const QRectF bodyBox = QFontMetricsF(body).boundingRect(textColumn, flags, connect);
            // The line count is the box height over the line spacing; for example, a box 72 high
            // with spacing 24 counts 3 lines.
            const int lines = qRound(headingBox.height() / headingMetrics.lineSpacing());
            if (lines > maxLines || headingBox.height() + gap + bodyBox.height() > textColumn.height())
                continue;
            p.setFont(heading);
            p.setPen(ArtPalette::brandNavy);
            p.drawText(textColumn, flags, load);
            // The green rule sits halfway into the 14-unit gap, 7 below the heading box.
            const qreal ruleY = textColumn.top() + headingBox.height() + gap / 2;
            p.setPen(QPen(ArtPalette::brandGreen, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(textColumn.left() + 1, ruleY), QPointF(textColumn.left() + 44, ruleY));
            p.setFont(body);
            p.setPen(ArtPalette::textDark);
            p.drawText(textColumn.adjusted(0, headingBox.height() + gap, 0, 0), flags, connect);
            return;
        }
    }
    // Reached only when no size fits under any preference.
    throw std::runtime_error("banner instructions do not fit: " + load.toStdString());
}

void drawIllustration(QPainter &p, const Kind &kind) {
    // The group's heads, large and faint, behind the device.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2F, 0x85, 0xB8, 34));
    // The back head is scaled by 1.3 and the front head by 1.05, with alphas of 34 and 24.
    p.translate(432, 118);
    p.scale(1.3, 1.3);
    p.drawPath(kind.backHead);
    p.restore();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2F, 0x85, 0xB8, 24));
    p.translate(652, 8);
    p.scale(1.05, 1.05);
    p.drawPath(kind.frontHead);
    p.restore();

    // When mapping a point the steps apply in reverse: shift it 50 left, scale to 0.72, turn it 40
    // degrees anticlockwise on screen, then move it to (612, 130).
    QTransform device;
    device.translate(612, 130);
    device.rotate(-40);
    device.scale(0.72, 0.72);
    device.translate(-50, 0);
    // The cable runs down from the device and along the bottom edge to its plug, lying left.
    const QPointF exit = device.map(HandheldDevice::cableExit());
    HandheldDevice::drawCable(p, exit, QPointF(exit.x() - 10, 290), QPointF(exit.x() - 120, 246), 200);
    p.save();
    // Passing true combines the device transform with the painter's current one instead of
    // replacing it.
    p.setTransform(device, true);
    HandheldDevice::draw(p, kind.probe);
    p.restore();
}

} // namespace

void BannerArt::writeAll(ArtOutput &out) {
    const Kind kinds[] = {
        {"C", HandheldDevice::Probe::CowsHorses, HeadShapes::cow(), HeadShapes::horse()},
        {"S", HandheldDevice::Probe::SheepGoats, HeadShapes::sheep(), HeadShapes::goat()},
        {"P", HandheldDevice::Probe::Pigs, HeadShapes::pig(), HeadShapes::pigProfile()},
    };
    // Six languages times three groups give 18 banners, named like banners/imgPL_C.jpg.
    for (const Instructions &text : instructions) {
        for (const Kind &kind : kinds) {
            QImage image = ArtOutput::canvas(bannerSize, Qt::white);
            QPainter p(&image);
            ArtOutput::prepare(p);
            drawBackground(p);
            drawIllustration(p, kind);
            drawLogoPanel(p);
            drawInstructions(p, text);
            // Painting is ended before the image is handed to ArtOutput.
            p.end();
            out.jpeg(QStringLiteral("banners/img%1_%2.jpg").arg(text.language, kind.letter), image,
                     bannerSize);
        }
    }
}
