#include "ProgramFolder.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <QtTest>
#include <csignal>

// A second start on the same database, on a real X server (xcb under xvfb-run) as a person
// would see it: the running window, covered by another window, comes back to the front and the
// second start ends without a window of its own. Screenshots of the whole screen are taken by
// another process (import).
class TestSecondStart : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QTemporaryDir config_;
    QTemporaryDir shots_;
    int shots_taken_ = 0;

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        env.insert("XDG_CONFIG_HOME", config_.path());
        env.insert("QT_QPA_PLATFORM", "xcb");
        return env;
    }

    QImage screenshot() {
        const QString file = shots_.filePath(QStringLiteral("shot-%1.png").arg(++shots_taken_));
        QProcess::execute("import", {"-window", "root", file});
        return QImage(file);
    }

    // The program's main window (its title starts with the maker's name) on the screen.
    static QRect programWindow() {
        QProcess tree;
        tree.start("xwininfo", {"-root", "-tree"});
        tree.waitForFinished(10000);
        static const QRegularExpression line(QStringLiteral(
            "\"KORVAT[^\"]*\".*?\\s(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)"));
        const QRegularExpressionMatch match =
            line.match(QString::fromLocal8Bit(tree.readAllStandardOutput()));
        if (!match.hasMatch())
            return {};
        return QRect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                     match.captured(2).toInt());
    }

    static bool coveredAt(const QImage &shot, const QPoint &point) {
        return !shot.isNull() && shot.pixelColor(point) == QColor(Qt::magenta);
    }

private slots:
    void runningWindowComesToTheFront() {
        ProgramFolder folder;
        QProcess first;
        first.setProcessEnvironment(environment());
        first.start(KX_PROGRAM_DIR "/KX_Data", {"--database", folder.database()});
        QVERIFY(first.waitForStarted());
        QRect window;
        QTRY_VERIFY_WITH_TIMEOUT((window = programWindow()).isValid(), 180000);
        // Inside the window, clear of its edges.
        const QPoint probe = window.center();

        // Another program's window over it.
        QWidget cover;
        cover.setWindowFlag(Qt::FramelessWindowHint);
        cover.setAutoFillBackground(true);
        QPalette magenta = cover.palette();
        magenta.setColor(QPalette::Window, Qt::magenta);
        cover.setPalette(magenta);
        cover.setGeometry(QGuiApplication::primaryScreen()->geometry());
        cover.show();
        cover.raise();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        QTRY_VERIFY_WITH_TIMEOUT(coveredAt(screenshot(), probe), 30000);

        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(KX_PROGRAM_DIR "/KX_Data", {"--database", folder.database()});
        QVERIFY(second.waitForFinished(120000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());

        QTRY_VERIFY_WITH_TIMEOUT(!coveredAt(screenshot(), probe), 30000);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(programWindow(), window); // where it was
        QProcess tree;
        tree.start("xwininfo", {"-root", "-tree"});
        QVERIFY(tree.waitForFinished(10000));
        QCOMPARE(tree.readAllStandardOutput().count("\"KORVAT"), 1); // and no second window

        for (int tries = 0; tries < 60 && first.state() == QProcess::Running; ++tries) {
            ::kill(pid_t(first.processId()), SIGTERM);
            first.waitForFinished(2000);
        }
        QCOMPARE(first.exitCode(), 0);
    }
};

int main(int argc, char **argv) {
    // The covering window is a real one on the X server the program uses.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestSecondStart test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_second_start.moc"
