// Every picture the windows ask for is built into the executable (or, for Puste.jpg, lies in the
// program folder) and has the size the windows lay it out at.
#include "KxImages.h"

#include <QImage>
#include <QtTest>

// Data-driven: each _data slot fills a table of rows, and QtTest runs the paired slot once per
// row.
class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void pictureHasItsLayoutSize_data();
    void pictureHasItsLayoutSize();
    void pathsFollowLanguageAndKind_data();
    void pathsFollowLanguageAndKind();
    void iconsAreTransparentAroundTheGlyph();
};

namespace {

void addRow(const QString &path, QSize size) {
    // The path also names the row, so a failing row names its picture.
    QTest::newRow(qPrintable(path)) << path << size;
}

} // namespace

void ArtworkTest::pictureHasItsLayoutSize_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    // Each of the six languages has three banners, one per kind letter, at 770x270, and a contact
    // logo at 220x56.
    for (const char *language : {"EN", "PL", "DE", "FR", "ES", "RU"}) {
        for (const char *kind : {"C", "S", "P"})
            addRow(QStringLiteral(":/images/banners/img%1_%2.jpg").arg(language, kind), QSize(770, 270));
        addRow(QStringLiteral(":/images/contact/img%1.png").arg(language), QSize(220, 56));
    }
    for (const char *wide : {"CC", "SS", "PP"})
        addRow(QStringLiteral(":/images/wide/Img%1.jpg").arg(wide), QSize(500, 270));
    for (const char *button : {"C", "CT", "S", "ST", "P", "PT"})
        addRow(QStringLiteral(":/images/kinds/JvBitB_%1.png").arg(button), QSize(150, 70));
    for (const char *iso : {"en", "pl", "de", "fr", "es", "ru"})
        addRow(QStringLiteral(":/images/flags/%1.png").arg(iso), QSize(24, 16));
    for (const char *icon : {"actMyname", "ActResuComment", "actDelObject", "actDelRekord", "btnSelectDate",
                             "ok", "cancel", "BitBtn1", "BitBtn2", "ButtonConnect", "btnRaport",
                             "btnExportPDF", "actChart", "btnChart", "btnExportXLS", "main/BitBtn1"})
        addRow(QStringLiteral(":/images/icons/%1.png").arg(icon), QSize(24, 24));
    addRow(QStringLiteral(":/images/icons/app.png"), QSize(256, 256));
    for (const char *zoom : {"BitBtn2", "BitBtn3", "BitBtn4"})
        addRow(QStringLiteral(":/images/icons/chart/%1.png").arg(zoom), QSize(32, 32));
    for (const char *button : {"BitBtn5", "BitBtn6", "BitBtn7", "BitBtn8", "btnPrint", "BitBtn1"})
        addRow(QStringLiteral(":/images/icons/chart/%1.png").arg(button), QSize(24, 24));
    for (const char *icon : {"Image7", "Image3", "Image6"})
        addRow(QStringLiteral(":/images/contact/%1.png").arg(icon), QSize(28, 28));
    for (const char *icon : {"Image4", "Image5", "Image8", "Image1"})
        addRow(QStringLiteral(":/images/contact/%1.png").arg(icon), QSize(40, 40));
    addRow(QStringLiteral(":/images/logo/maker.png"), QSize(750, 200));
    // Puste.jpg is read from the source tree rather than the resources, because it lives in the
    // program folder.
    addRow(QStringLiteral(KX_SOURCE_DIR "/resources/program/Puste.jpg"), QSize(200, 150));
}

void ArtworkTest::pictureHasItsLayoutSize() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // QImage loads both ":/" resource paths and file paths. A missing or unreadable picture gives
    // a null image, which is caught before the size check so the failure names the path.
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path + " does not load"));
    QCOMPARE(image.size(), size);
}

void ArtworkTest::pathsFollowLanguageAndKind_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // Language numbers follow the selector order, where 5 is Russian and 3 French. Unknown numbers
    // such as 9 and -1 fall back to English.
    QTest::newRow("Russian sheep banner") << KxImages::banner(5, 'S') << ":/images/banners/imgRU_S.jpg";
    QTest::newRow("unknown language is English")
        << KxImages::banner(9, 'P') << ":/images/banners/imgEN_P.jpg";
    QTest::newRow("no language is English") << KxImages::contactLogo(-1) << ":/images/contact/imgEN.png";
    QTest::newRow("French logo") << KxImages::contactLogo(3) << ":/images/contact/imgFR.png";
    QTest::newRow("pig scene") << KxImages::widePicture('P') << ":/images/wide/ImgPP.jpg";
    // An active kind button uses the bare letter, while an inactive one has T appended, as C and
    // ST show.
    QTest::newRow("active cow button") << KxImages::kindButton('C', true) << ":/images/kinds/JvBitB_C.png";
    QTest::newRow("grey sheep button") << KxImages::kindButton('S', false) << ":/images/kinds/JvBitB_ST.png";
    QTest::newRow("Polish flag") << KxImages::flag(QStringLiteral("pl")) << ":/images/flags/pl.png";
    QTest::newRow("command icon") << KxImages::icon(QStringLiteral("actDelRekord"))
                                  << ":/images/icons/actDelRekord.png";
}

void ArtworkTest::pathsFollowLanguageAndKind() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(path, expected);
    // A correct name with no picture behind it still fails.
    QVERIFY2(!QImage(path).isNull(), qPrintable(path + " does not load"));
}

// Button glyphs are laid over buttons of any colour: their corners must stay see-through.
void ArtworkTest::iconsAreTransparentAroundTheGlyph() {
    for (const QString &name : {QStringLiteral("ok"), QStringLiteral("cancel"), QStringLiteral("actMyname"),
                                QStringLiteral("btnSelectDate")}) {
        const QImage icon(KxImages::icon(name));
        QVERIFY2(icon.hasAlphaChannel(), qPrintable(name));
        // Only the top-left pixel is tested. An icon without an alpha channel fails before that.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    }
}

// QImage needs no display, so the test runs without a GUI.
QTEST_GUILESS_MAIN(ArtworkTest)
#include "ArtworkTest.moc"
