/*
 * Tests the contact dialog through a Fixture that hands it a language index read on demand and
 * replaces its address opener with one that only records addresses. Each test shows the dialog in
 * a language, then checks which logo and labels are visible, which items open which address when
 * clicked, which ignore clicks, and that OK accepts. Widgets are found by their object names.
 */
#include "ContactDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The dialog with a language index the test controls and the addresses it hands out.
struct Fixture {
    // Read through the dialog's lambda whenever it is asked for, so a change after showing affects
    // later clicks.
    int language = 0;
    QList<QUrl> opened;
    // Declared after language and opened, so both exist before the dialog is built with a lambda
    // that captures this.
    ContactDialog dialog{[this] { return language; }};

    Fixture() {
        // Installed in the constructor, before any showing, so no click reaches a real opener.
        dialog.setUrlOpener([this](const QUrl &url) { opened.append(url); });
    }

    void showIn(int languageIndex) {
        language = languageIndex;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }

    // Finds a child widget by its object name.
    QWidget *part(const QString &name) { return dialog.findChild<QWidget *>(name); }
};

} // namespace

class ContactTest : public QObject {
    Q_OBJECT
private slots:
    void languageChoosesLogoAndLabels_data();
    void languageChoosesLogoAndLabels();
    void clickableItemsOpenTheirAddress_data();
    void clickableItemsOpenTheirAddress();
    void addressAndTelephoneDoNotReact();
    void okCloses();
};

void ContactTest::languageChoosesLogoAndLabels_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<bool>("polish");
    QTest::newRow("English") << 0 << "imgEN" << false;
    QTest::newRow("Polish") << 1 << "imgPL" << true;
    QTest::newRow("French") << 3 << "imgFR" << false;
    QTest::newRow("Russian") << 5 << "imgRU" << false;
}

void ContactTest::languageChoosesLogoAndLabels() {
    QFETCH(int, language);
    QFETCH(QString, logo);
    QFETCH(bool, polish);
    Fixture f;
    // Showing first in a different language catches any state left over from an earlier showing.
    f.showIn(language == 1 ? 0 : 1); // a showing in another language first: every showing recomputes
    f.dialog.hide();
    f.showIn(language);

    const QWidget *logoPart = f.part(logo);
    // The logo is expected on top at its own centre, not covered by another widget.
    QCOMPARE(f.dialog.childAt(logoPart->geometry().center()), logoPart);
    for (const char *name : {"LabelPL", "LabelPLtel", "Label3pl"})
        QVERIFY2(f.part(QLatin1String(name))->isVisible() == polish, name);
    for (const char *name : {"LabelINT", "LabelINTtel", "Label3int"})
        QVERIFY2(f.part(QLatin1String(name))->isVisible() == !polish, name);
    // The Polish label has two lines and the international one three.
    QCOMPARE(f.dialog.LabelPL->text().count(QLatin1Char('\n')), 1);
    QCOMPARE(f.dialog.LabelINT->text().count(QLatin1Char('\n')), 2);
    QVERIFY(f.dialog.LabelINTtel->text().contains(QLatin1String("+48")));
    QVERIFY(!f.dialog.LabelPLtel->text().contains(QLatin1Char('+')));
    QVERIFY(f.dialog.Label3int->text() != f.dialog.Label3pl->text());
}

void ContactTest::clickableItemsOpenTheirAddress_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("address");
    // The web address follows the language index, while the e-mail and other items open the same
    // address in any language.
    QTest::newRow("web domain, English") << 0 << "Label3int"
                                         << "https://www.korvat.example/";
    QTest::newRow("web domain, Polish") << 1 << "Label3pl"
                                        << "https://www.korvat-polska.example/";
    QTest::newRow("web domain, German") << 2 << "Label3int"
                                        << "https://www.korvat.example/de/";
    QTest::newRow("web domain, French") << 3 << "Label3int"
                                        << "https://www.korvat.example/fr/";
    QTest::newRow("house icon, Spanish") << 4 << "Image3"
                                         << "https://www.korvat.example/es/";
    QTest::newRow("house icon, Russian") << 5 << "Image3"
                                         << "https://www.korvat.example/ru/";
    QTest::newRow("e-mail") << 0 << "Label4"
                            << "mailto:kontakt@korvat.example";
    QTest::newRow("envelope icon") << 1 << "Image6"
                                   << "mailto:kontakt@korvat.example";
    QTest::newRow("chat") << 0 << "Image4"
                          << "https://chat.example/korvat";
    QTest::newRow("photos") << 0 << "Image5"
                            << "https://photos.example/korvat";
    QTest::newRow("videos") << 0 << "Image8"
                            << "https://videos.example/@korvat";
    QTest::newRow("professionals") << 0 << "Image1"
                                   << "https://professionals.example/company/korvat";
}

void ContactTest::clickableItemsOpenTheirAddress() {
    QFETCH(int, language);
    QFETCH(QString, item);
    QFETCH(QString, address);
    Fixture f;
    f.showIn(language);
    QWidget *part = f.part(item);
    // Each clickable item must be visible and show a pointing-hand cursor.
    QVERIFY(part->isVisible());
    QCOMPARE(part->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(part, Qt::LeftButton);
    // Exactly one address is recorded per click, and the dialog stays open.
    QCOMPARE(f.opened, QList<QUrl>{QUrl(address)});
    QVERIFY(f.dialog.isVisible());
}

void ContactTest::addressAndTelephoneDoNotReact() {
    Fixture f;
    f.showIn(0);
    for (const char *name : {"LabelINT", "LabelINTtel", "Image7", "imgEN"}) {
        QWidget *part = f.part(QLatin1String(name));
        // These items keep the arrow cursor, and clicking them must record nothing.
        QCOMPARE(part->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(part, Qt::LeftButton);
    }
    QVERIFY(f.opened.isEmpty());

    // The web site follows the language at the moment of the click, not of the showing.
    f.language = 3;
    QTest::mouseClick(f.dialog.Label3int, Qt::LeftButton);
    QCOMPARE(f.opened, QList<QUrl>{QUrl(QStringLiteral("https://www.korvat.example/fr/"))});
}

void ContactTest::okCloses() {
    Fixture f;
    f.showIn(2);
    // OK hides the dialog and accepts it without opening any address.
    QTest::mouseClick(f.dialog.BitBtn1, Qt::LeftButton);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(f.opened.isEmpty());
}

QTEST_MAIN(ContactTest)
#include "tst_contact.moc"
