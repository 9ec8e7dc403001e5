/*
 * Checks what the connection and import windows show for given inputs. Each test builds its own
 * ProgramFolder and LanguageEngine, so no state passes between tests. The advice rows hand a
 * ConnectionDiagnosis made by diagnosis() to TConnectionForm, then check adviceText() for phrases
 * and leftover placeholders, the set-up button's visibility and the copied clipboard text.
 * Languages are picked by ISO code through languagePosition() and switched on the engine after the
 * form exists. The set-up test runs a small shell script only as root.
 */
#include "ConnectionAdvice.h"
#include "ImportSummaryTexts.h"
#include "LanguageEngine.h"
#include "ProgramFolder.h"
#include "TConnectionForm.h"
#include "TImportHistoryForm.h"
#include "TImportSummaryForm.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <unistd.h>

// Lets ConnectionDiagnosis travel through QVariant, which QTest::addColumn and QFETCH need for a
// data column.
Q_DECLARE_METATYPE(ConnectionDiagnosis)

namespace {

using Problem = ConnectionDiagnosis::Problem;

// Fixed port, adapter, user and group, so the rows can look for exactly these strings in the
// advice; every other field keeps its default.
ConnectionDiagnosis diagnosis(Problem problem) {
    ConnectionDiagnosis d;
    d.problem = problem;
    d.port = "/dev/ttyUSB0";
    d.adapter = "FT232R USB UART (USB 1-1.4)";
    d.userName = "anna";
    d.portGroup = "dialout";
    return d;
}

// Linear search by ISO code; -1 when no language of the engine has it.
int languagePosition(const LanguageEngine &language, const QString &iso) {
    for (int i = 0; i < language.languageCount(); ++i)
        if (language.isoCode(i) == iso)
            return i;
    return -1;
}

} // namespace

// The connection problem told to the user: the advice for each case, in the chosen language, its
// copy and the driver set-up; the summary and history windows' values.
class TestConnectionWindows : public QObject {
    Q_OBJECT

private slots:
    void adviceSaysWhatToDo_data() {
        QTest::addColumn<ConnectionDiagnosis>("d");
        QTest::addColumn<QStringList>("mustSay");
        QTest::addColumn<bool>("offersSetup");
        // The last column says whether the driver set-up button is offered: in these rows only for
        // a missing driver and missing permission.
        QTest::newRow("no device") << diagnosis(Problem::NoUsbDevice)
                                   << QStringList{"cable is plugged in", "switched on"} << false;
        QTest::newRow("no driver") << diagnosis(Problem::DriverNotLoaded)
                                   << QStringList{"FT232R USB UART (USB 1-1.4)", "ftdi_sio"} << true;
        QTest::newRow("no permission")
            << diagnosis(Problem::NoPermission)
            << QStringList{"/dev/ttyUSB0", "    sudo usermod -aG dialout anna\n", "log out and log in again"}
            << true;
        // With no group owning the port, the advice points to the driver set-up but still shows
        // the usermod line naming dialout.
        ConnectionDiagnosis ownerOnly = diagnosis(Problem::NoPermission);
        ownerOnly.portGroup.clear();
        QTest::newRow("no permission, no group has it")
            << ownerOnly
            << QStringList{"no group of users is", "driver set-up", "    sudo usermod -aG dialout anna"}
            << true;
        ConnectionDiagnosis held = diagnosis(Problem::PortBusy);
        // Three holders: each of the two services gets its own systemctl lines, while minicom is
        // ended by kill with its process number.
        held.holders = {{440, "ModemManager"}, {901, "brltty"}, {77, "minicom"}};
        QTest::newRow("held, holders seen")
            << held
            << QStringList{"/dev/ttyUSB0",
                           "ModemManager (process 440)",
                           "sudo systemctl stop ModemManager",
                           "sudo systemctl disable ModemManager",
                           "brltty (process 901)",
                           "sudo systemctl stop brltty.service brltty-udev.service",
                           "minicom (process 77)",
                           "kill 77"}
            << false;
        ConnectionDiagnosis unseen = diagnosis(Problem::PortBusy);
        // Holders not seen: the advice must say they could not be named and still suggest stopping
        // ModemManager.
        unseen.holdersSeen = false;
        unseen.holders = {{440, "ModemManager"}};
        QTest::newRow("held, holder unseen")
            << unseen << QStringList{"could not be named", "are running", "sudo systemctl stop ModemManager"}
            << false;
        QTest::newRow("silent") << diagnosis(Problem::NoAnswer)
                                << QStringList{"/dev/ttyUSB0", "does not answer as a KX device"} << false;
    }
    void adviceSaysWhatToDo() {
        QFETCH(ConnectionDiagnosis, d);
        QFETCH(QStringList, mustSay);
        QFETCH(bool, offersSetup);
        ProgramFolder folder;
        LanguageEngine language(folder.path());
        // The set-up path names a file that is never created; these rows only look at the text and
        // the button.
        TConnectionForm form(language, folder.path() + "kx-data-driver-setup");
        form.setDiagnosis(d);
        const QString text = form.adviceText();
        for (const QString &phrase : mustSay)
            QVERIFY2(text.contains(phrase), qPrintable(phrase + " missing in:\n" + text));
        // A % left in the text would mean a placeholder such as %1 was not filled.
        QVERIFY(!text.contains('%'));
        // isVisibleTo(&form) because the form is never shown, so plain isVisible() would be false
        // in every row.
        QCOMPARE(form.btnSetup->isVisibleTo(&form), offersSetup);

        form.btnCopy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    void adviceFollowsTheChosenLanguage() {
        ProgramFolder folder;
        LanguageEngine language(folder.path());
        TConnectionForm form(language, QString());
        // Registering the form under its class name lets the engine retranslate it on a language
        // change, which the Polish button text below checks.
        language.registerWindow(&form, "TConnectionForm");
        language.setCurrentLanguage(languagePosition(language, "pl"));
        form.setDiagnosis(diagnosis(Problem::NoPermission));
        QVERIFY(form.adviceText().startsWith("Nie można otworzyć portu urządzenia /dev/ttyUSB0"));
        QVERIFY(form.adviceText().contains("sudo usermod -aG dialout anna"));
        QCOMPARE(form.btnSetup->text(), QString("Zainstaluj sterownik"));
        language.setCurrentLanguage(languagePosition(language, "ru"));
        form.setDiagnosis(diagnosis(Problem::NoAnswer));
        QVERIFY(form.adviceText().startsWith("Порт устройства /dev/ttyUSB0 открывается"));
    }

    // The set-up runs from the dialog (as the administrator here, so without pkexec) and says
    // how it ended.
    void driverSetupRunsFromTheDialog() {
        if (::geteuid() != 0)
            QSKIP("the set-up would ask for the administrator's password");
        ProgramFolder folder;
        const QString installer = folder.path() + "stand-in-setup.sh";
        QFile script(installer);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script only creates setup-ran in its own folder, which shows afterwards that it was
        // run.
        script.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/setup-ran\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        LanguageEngine language(folder.path());
        TConnectionForm form(language, installer);
        ConnectionDiagnosis d = diagnosis(Problem::DriverNotLoaded);
        d.runningAsRoot = true;
        form.setDiagnosis(d);
        form.btnSetup->click();
        // The button is disabled as soon as the set-up starts and enabled again once LabSetup
        // reports the end.
        QVERIFY(!form.btnSetup->isEnabled());
        // Polls for up to 10 s while the event loop runs, since the script runs as a process of
        // its own.
        QTRY_VERIFY_WITH_TIMEOUT(form.LabSetup->text().contains("has finished"), 10000);
        QVERIFY(QFile::exists(folder.path() + "setup-ran"));
        QVERIFY(form.btnSetup->isEnabled());
    }

    void summaryAndHistoryShowTheCounts() {
        ProgramFolder folder;
        LanguageEngine language(folder.path());
        ImportSummary s;
        s.started = QDateTime(QDate(2026, 12, 12), QTime(21, 5, 0));
        // 65 400 ms shows as "1 min 05 s": 65 s is one minute and five seconds, seconds padded to
        // two digits, the 400 ms dropped.
        s.durationMs = 65400;
        s.serialNumber = "KX012345";
        s.firmware = "1.15";
        s.outcome = ImportSummary::Outcome::ConnectionLost;
        s.objectsRead = 12;
        s.objectsNew = 3;
        s.objectsKnown = 9;
        s.resultsRead = 240;
        s.resultsNew = 40;
        s.resultsKnown = 200;
        s.skippedImpossible = 2;
        s.emptyReplies = 1;
        TImportSummaryForm summary(language);
        summary.setSummary(s);
        QCOMPARE(summary.LabOutcome->text(), QString("Broken off: the device stopped answering"));
        QCOMPARE(summary.LabDeviceValue->text(), QString("SN KX012345, FV 1.15"));
        QCOMPARE(summary.LabObjectsValue->text(), QString("12 (3 new, 9 already known)"));
        QCOMPARE(summary.LabResultsValue->text(), QString("240 (40 new, 200 already stored)"));
        QCOMPARE(summary.LabSkippedValue->text(), QString("2"));
        QCOMPARE(summary.LabEmptyValue->text(), QString("1"));
        QCOMPARE(summary.LabDurationValue->text(), QString("1 min 05 s"));
        // 999 ms shows as "1 s"; 3 725 000 ms is 1 h 2 min 5 s, and with hours the seconds are
        // left out: "1 h 02 min".
        QCOMPARE(ImportSummaryTexts::duration(999, language), QString("1 s"));
        QCOMPARE(ImportSummaryTexts::duration(3725000, language), QString("1 h 02 min"));

        TImportHistoryForm history(language);
        ImportSummary older = s;
        older.outcome = ImportSummary::Outcome::Complete;
        // Row 0 is the first summary given, so the list keeps the order it is handed; column 3 is
        // objects read with the new ones in brackets.
        history.setImports({s, older});
        QCOMPARE(history.GridImports->rowCount(), 2);
        QCOMPARE(history.GridImports->item(0, 0)->text(), QString("2026-12-12 21:05:00"));
        QCOMPARE(history.GridImports->item(0, 3)->text(), QString("12 (3)"));
        QCOMPARE(history.GridImports->item(1, 2)->text(), QString("Import complete"));
        // Switching to German relabels the existing rows and headers without a new setImports
        // call.
        language.setCurrentLanguage(languagePosition(language, "de"));
        QCOMPARE(history.GridImports->item(1, 2)->text(), QString("Import abgeschlossen"));
        QCOMPARE(history.GridImports->horizontalHeaderItem(4)->text(), QString("Ergebnisse (neu)"));
    }
};

QTEST_MAIN(TestConnectionWindows)
#include "tst_connection.moc"
