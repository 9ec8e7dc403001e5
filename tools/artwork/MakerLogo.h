#pragma once

#include <QRectF>
#include <QString>

class ArtOutput;
class QPainter;

// The maker's logo: a blue rounded square holding a white "K" whose lower arm runs into a
// measuring pulse, beside the word mark "KORVAT S. A.". Used by the banners, the report header,
// the contact dialog and the application icon.
class MakerLogo {
public:
    static void drawMark(QPainter &painter, const QRectF &square);
    // Mark on the left, word mark to its right, optional tagline under the word mark.
    static void drawLockup(QPainter &painter, const QRectF &area, const QString &tagline = QString());
    static void writeAll(ArtOutput &out);
};
