#include "Database.h"
#include "ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>
#include <csignal>
#include <optional>

// The program as a person sees it: KX_Data on a real X server (the xcb platform; CTest runs
// this under xvfb-run), START pressed with the pointer, a simulated device from kxsim, and the
// screen read by OCR from screenshots that another process takes.
class TestProgramScreen : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QTemporaryDir shots_;
    int shotNumber_ = 0;
    int watchNumber_ = 0;

    QProcessEnvironment environment(const QString &configFolder) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        env.insert("XDG_CONFIG_HOME", configFolder);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("LANG", "C.UTF-8");
        return env;
    }

    // kxsim, offering its device in this test's runtime folder.
    std::unique_ptr<QProcess> startDevice(const QStringList &arguments) {
        auto device = std::make_unique<QProcess>();
        device->setProcessEnvironment(environment(runtime_.path()));
        device->start(KX_PROGRAM_DIR "/kxsim", QStringList{"--serial", "PP4711", "--kind", "2"} + arguments);
        if (!device->waitForStarted())
            qFatal("kxsim did not start");
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (!output.contains("registered") && waited.elapsed() < 20000) {
            device->waitForReadyRead(200);
            output += device->readAllStandardOutput();
        }
        if (!output.contains("registered"))
            qFatal("kxsim did not offer its device: %s", output.constData());
        return device;
    }

    static void stopDevice(QProcess &device) {
        device.terminate();
        device.waitForFinished(10000);
    }

    std::unique_ptr<QProcess> startProgram(const ProgramFolder &folder, const QString &configFolder) {
        const QString program = folder.path() + "KX_Data";
        if (!QFile::exists(program)) {
            QFile::copy(KX_PROGRAM_DIR "/KX_Data", program);
            QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        }
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment(configFolder));
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, {});
        if (!process->waitForStarted())
            qFatal("KX_Data did not start");
        return process;
    }

    QString takeScreenshot() {
        const QString file = shots_.filePath(QStringLiteral("shot-%1.png").arg(++shotNumber_));
        QProcess::execute("import", {"-window", "root", file});
        return file;
    }

    // Words that tesseract reads on a picture, with their centres.
    static QList<QPair<QString, QPoint>> readWords(const QString &picture) {
        QProcess ocr;
        ocr.start("tesseract", {picture, "stdout", "-l", "eng", "--psm", "11", "tsv"});
        ocr.waitForFinished(120000);
        QList<QPair<QString, QPoint>> words;
        const QList<QByteArray> lines = ocr.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() < 12 || fields.at(0) != "5" || fields.at(11).trimmed().isEmpty())
                continue;
            const QPoint centre(fields.at(6).toInt() + fields.at(8).toInt() / 2,
                                fields.at(7).toInt() + fields.at(9).toInt() / 2);
            words.append({QString::fromUtf8(fields.at(11)).trimmed(), centre});
        }
        return words;
    }

    // The words of a text as letters only, lower case: OCR may read a stroke as punctuation, and
    // figures are left out.
    static QStringList plainWords(const QStringList &words) {
        QStringList plain;
        for (QString word : words) {
            word = word.toLower();
            word.remove(QRegularExpression("[^a-z]"));
            if (!word.isEmpty())
                plain << word;
        }
        return plain;
    }

    // Whether the words read hold the wanted words in their order. Other text on the screen may
    // come between them: OCR reads a wrapped line together with whatever stands beside it.
    static bool holdsInOrder(const QStringList &read, const QStringList &wanted) {
        qsizetype next = 0;
        for (const QString &word : read)
            if (next < wanted.size() && word == wanted.at(next))
                ++next;
        return next == wanted.size();
    }

    // Waits for the main window to be painted and returns where its START button is.
    QPoint waitForStartButton() {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            for (const auto &word : readWords(takeScreenshot()))
                if (word.first.contains("START", Qt::CaseInsensitive))
                    return word.second;
            QTest::qWait(500);
        }
        qFatal("the main window with its START button did not appear");
        return {};
    }

    static void click(const QPoint &at) {
        QProcess::execute("xdotool",
                          {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }

    // Screenshots are taken by their own process, one after another as fast as it can, while
    // this process reads them; true once one of them shows the text. What was read instead is
    // kept in readInstead_ for the failure message.
    QStringList readInstead_;
    bool appearsOnScreen(const QString &text, int forMs) {
        readInstead_.clear();
        // pictures of this call only: names of their own, a number per call
        const QString pattern = shots_.filePath("seen-" + QString::number(++watchNumber_) + "-%03d.png");
        QProcess shooter;
        shooter.start("sh", {"-c", QStringLiteral("i=0; end=$(( $(date +%s%N) / 1000000 + %1 )); "
                                                  "while [ $(( $(date +%s%N) / 1000000 )) -lt $end ]; do "
                                                  "i=$((i+1)); import -window root \"$(printf '%2' $i)\"; "
                                                  "sleep 0.1; done")
                                       .arg(forMs)
                                       .arg(pattern)});
        shooter.waitForStarted();
        const QStringList wanted = plainWords(text.split(' '));
        int next = 1;
        bool seen = false;
        QByteArray previousPicture; // a screen that did not change is not read again
        for (;;) {
            const QString file = QString::asprintf(qPrintable(pattern), next);
            // a picture is complete once the next one has been begun or the shooter ended
            const QString following = QString::asprintf(qPrintable(pattern), next + 1);
            if (QFile::exists(following) ||
                (shooter.state() == QProcess::NotRunning && QFile::exists(file))) {
                QFile picture(file);
                picture.open(QIODevice::ReadOnly);
                const QByteArray digest =
                    QCryptographicHash::hash(picture.readAll(), QCryptographicHash::Md5);
                ++next;
                if (digest == previousPicture)
                    continue;
                previousPicture = digest;
                QStringList words;
                for (const auto &word : readWords(file))
                    words << word.first;
                words = plainWords(words);
                const QString read = words.join(' ');
                if (holdsInOrder(words, wanted)) {
                    seen = true;
                    break;
                }
                if (!readInstead_.contains(read))
                    readInstead_ << read;
                continue;
            }
            if (shooter.state() == QProcess::NotRunning)
                break;
            shooter.waitForFinished(100);
        }
        shooter.kill();
        shooter.waitForFinished();
        return seen;
    }

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (CTest runs this test under xvfb-run)");
    }

    // Every status line that ends an import stays painted on the screen for its two seconds.
    void statusLinesArePaintedOnTheScreen_data() {
        QTest::addColumn<QStringList>("device"); // kxsim arguments; empty: no device at all
        QTest::addColumn<QString>("text");
        QTest::newRow("no device") << QStringList() << "Device not connected";
        QTest::newRow("silent device") << QStringList{"--fault", "silent"} << "Device not connected";
        QTest::newRow("wrong identification") << QStringList{"--fault", "wrong-id"} << "Device not connected";
        QTest::newRow("object list without end mark")
            << QStringList{"--fault", "list-no-end", "--objects", "2"} << "Import error";
        QTest::newRow("line lost in the results")
            << QStringList{"--fault", "disconnect-results", "--objects", "3", "--results", "40"}
            << "Connection to the device lost. Animals downloaded completely: 1";
        QTest::newRow("impossible records")
            << QStringList{"--fault", "bad-records", "--objects", "1", "--results", "2"}
            << "Impossible records skipped";
        QTest::newRow("kind without a list") << QStringList{"--kind", "3", "--objects", "1", "--results", "1"}
                                             << "The device reports a kind this program does not show";
    }
    void statusLinesArePaintedOnTheScreen() {
        QFETCH(QStringList, device);
        QFETCH(QString, text);
        ProgramFolder folder;
        QTemporaryDir config;
        std::unique_ptr<QProcess> simulator;
        if (!device.isEmpty())
            simulator = startDevice(device);
        auto program = startProgram(folder, config.path());
        const QPoint start = waitForStartButton();
        click(start);
        // the search, the identification, the object list and any line before it take some seconds
        QVERIFY2(appearsOnScreen(text, 30000),
                 qPrintable(text + " was never seen on the screen; read: " + readInstead_.join(" | ")));
        program->terminate();
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(program->exitCode(), 0);
        if (simulator)
            stopDevice(*simulator);
    }

    // SIGTERM during an import: the import stops at the next object, what arrived is stored,
    // and the program ends as when its window is closed.
    void terminationSignalDuringAnImport() {
        ProgramFolder folder;
        QTemporaryDir config;
        const int resultsPerObject = 5;
        auto simulator = startDevice({"--objects", "20", "--results", QString::number(resultsPerObject)});
        auto program = startProgram(folder, config.path());
        click(waitForStartButton());
        QVERIFY(appearsOnScreen("Importing data", 20000));
        QTest::qWait(1500); // into the objects' results
        ::kill(pid_t(program->processId()), SIGTERM);
        QVERIFY(program->waitForFinished(30000));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        QVERIFY(QFile::exists(config.filePath("KorvaKX.cfp")));
        stopDevice(*simulator);

        // what the program stored, read from its file afterwards
        Database database(QStringLiteral("readBack"));
        database.open(folder.database());
        QSqlQuery q(database.connection());
        QVERIFY(q.exec("select count(*), (select count(*) from WYNIKI) from OBIEKTY"));
        QVERIFY(q.next());
        const int objects = q.value(0).toInt();
        const int results = q.value(1).toInt();
        q.finish();
        QVERIFY2(objects < 20, "the import was not stopped");
        QCOMPARE(results, resultsPerObject * objects);
    }
};

QTEST_GUILESS_MAIN(TestProgramScreen)
#include "tst_program_screen.moc"
