#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

// A report template as read from its XML file. Lengths are millimetres, positions are relative to
// the top left of the band that holds the object.

// How a text is drawn; shared by the template object and every piece of text it prints.
struct TextLook {
    QFont font;        // pixel size in report units (see ReportUnits.h)
    double ascent = 0; // report units
    double lineHeight = 0;
    QColor color = Qt::black;
    int frameSides = 0; // FrameSide bits
    double frameWidthMm = 0.26;
    QColor frameColor = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
};

enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

// One piece of an object's text: literal text or one bracketed expression.
struct TextPart {
    enum class Kind { Literal, Field, Date, Time, Page, TotalPages };
    Kind kind = Kind::Literal;
    QString text; // the literal, or the field name
    QString dataset;
};

struct ReportObject {
    enum class Kind { Text, Picture };
    enum class PictureScaling { Natural, KeepAspect, Stretch };

    Kind kind = Kind::Text;
    QString name;
    QRectF rectMm;

    // Text objects
    QString source;
    QVector<TextPart> parts;
    std::shared_ptr<const TextLook> look;
    QString displayFormat;
    bool canGrow = false;
    bool autoWidth = false;
    bool stretchToBand = false; // grow to the bottom of the band, as its tallest object does
    bool usesTotalPages = false;

    // Picture objects: a file (or resource), or a blob field of a dataset
    QString file;
    QString dataset;
    QString field;
    PictureScaling scaling = PictureScaling::Natural;
    bool centred = false;
};

struct BandFill {
    enum class Kind { None, Solid, VerticalGradient };
    Kind kind = Kind::None;
    QColor top;
    QColor bottom;
};

struct Band {
    enum class Kind { ReportTitle, PageHeader, PageFooter, Data, Header, Footer, Continued };

    Kind kind = Kind::Data;
    QString name;
    double heightMm = 0;
    bool canGrow = false;
    BandFill fill;
    std::vector<ReportObject> objects;

    // Data bands
    QString dataset;
    bool printIfDetailEmpty = true;
    bool keepHeaderOnNewPage = false; // print the header again on each new page of its rows
    std::shared_ptr<Band> header;     // above the first record
    // At the top of every further page the records continue on, above a reprinted header: whose
    // records they are (an object's name with "(continued)").
    std::shared_ptr<Band> continued;
    std::shared_ptr<Band> footer; // after the last record
    std::shared_ptr<Band> detail; // data band over a second dataset, printed for every record
};

struct ReportPage {
    double widthMm = 210;
    double heightMm = 297;
    double leftMm = 10;
    double topMm = 10;
    double rightMm = 10;
    double bottomMm = 10;
    std::shared_ptr<Band> reportTitle;
    std::shared_ptr<Band> pageHeader;
    std::shared_ptr<Band> pageFooter;
    std::vector<std::shared_ptr<Band>> dataBands;
};

struct ReportTemplate {
    QString name;
    QString title; // document title, used by the PDF
    QString fileName;
    QVector<QString> datasets;
    ReportPage page;
};
