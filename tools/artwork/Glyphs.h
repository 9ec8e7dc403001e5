/*
 * Declares the static drawing routines for the program's icons, each painting one glyph onto a
 * caller-supplied QPainter in the 24-unit space. Direction picks which way arrow points, and
 * LensMark picks the mark drawn inside the magnifier. There is no state, so the routines can be
 * called in any order.
 */
#pragma once

class QPainter;

// The icon drawings, each in a 24 x 24 unit square (see GlyphCanvas.h).
class Glyphs {
public:
    enum class Direction { Left, Up, Right, Down };
    enum class LensMark { Plus, Minus, Cross };

    static void check(QPainter &p);
    static void cancel(QPainter &p);
    static void pencil(QPainter &p);
    static void trash(QPainter &p);
    static void calendarCheck(QPainter &p);
    static void startImport(QPainter &p);
    static void report(QPainter &p);
    static void pdf(QPainter &p);
    static void chart(QPainter &p);
    static void spreadsheet(QPainter &p);
    static void contactCard(QPainter &p);
    static void magnifier(QPainter &p, LensMark mark);
    static void arrow(QPainter &p, Direction direction);
    static void printer(QPainter &p);
    static void pictureExport(QPainter &p);
    static void telephone(QPainter &p);
    static void house(QPainter &p);
    static void envelope(QPainter &p);
    static void socialChat(QPainter &p);
    static void socialPhotos(QPainter &p);
    static void socialVideo(QPainter &p);
    static void socialShare(QPainter &p);
    static void noPicture(QPainter &p);
};
