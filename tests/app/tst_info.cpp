/*
 * Checks TInfoForm's fixed layout, checks that DlgShow shows the text centred over its parent and
 * returns once OK is clicked, and checks that only a message too wide for the label turns word
 * wrap on.
 */
#include "UnInfo.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class InfoTest : public QObject {
    Q_OBJECT
private slots:
    void showsMessageCentredAndClosesWithOk();
};

void InfoTest::showsMessageCentredAndClosesWithOk() {
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 1400, 662);
    mainWindow.show();
    TInfoForm info(&mainWindow);
    QCOMPARE(info.size(), QSize(341, 167));
    QCOMPARE(info.Label2->geometry(), QRect(22, 8, 298, 100));
    QCOMPARE(info.BitBtn1->geometry(), QRect(91, 115, 160, 40));
    QCOMPARE(info.BitBtn1->text(), QStringLiteral("OK"));

    QString shownText;
    QPoint shownCentre;
    // DlgShow blocks in the dialog's event loop. A zero-delay timer queued beforehand therefore
    // runs while the dialog is open, records what it shows and clicks OK.
    QTimer::singleShot(0, &info, [&] {
        shownText = info.Label2->text();
        shownCentre = info.frameGeometry().center();
        QTest::mouseClick(info.BitBtn1, Qt::LeftButton);
    });
    info.DlgShow(QStringLiteral("Open Office Calc  not installed"));

    QCOMPARE(shownText, QStringLiteral("Open Office Calc  not installed"));
    // Window centres may differ through rounding, so up to 2 px of x plus y distance is allowed.
    QVERIFY((shownCentre - mainWindow.frameGeometry().center()).manhattanLength() <= 2);
    QCOMPARE(info.result(), int(QDialog::Accepted));
    QVERIFY(!info.isVisible());
    QVERIFY(!info.Label2->wordWrap());

    // A message wider than the label wraps instead of being cut off at both ends.
    QTimer::singleShot(0, &info, [&] { QTest::mouseClick(info.BitBtn1, Qt::LeftButton); });
    info.DlgShow(QStringLiteral("Microsoft Office Excel nie jest zainstalowany, naprawdę nie jest"));
    QVERIFY(info.Label2->wordWrap());
}

QTEST_MAIN(InfoTest)
#include "tst_info.moc"
