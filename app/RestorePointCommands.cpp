/*
 * Runs the restore point actions over a local database file: making a point before an import or by
 * hand, listing points in the form and restoring one. Points exist only when the database is open,
 * has no host name and is a file, so every action checks points_ first. The form's make and
 * restore signals call back into makeByHand and restore, then refresh the form's list or close it.
 * Messages and the yes/no question go through inform and confirm when these are set, else through
 * message boxes.
 */
#include "RestorePointCommands.h"

#include "BusyCursor.h"
#include "Database.h"
#include "LanguageEngine.h"
#include "RestorePointError.h"
#include "RestorePointsForm.h"

#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

RestorePointCommands::RestorePointCommands(QWidget *window, LanguageEngine &texts, Database &database,
                                           DataHooks hooks)
    : window_(window)
    , texts_(texts)
    , database_(database)
    , hooks_(std::move(hooks))
    , form_(new TRestorePointsForm(texts, window)) {
    // points_ is set only here, so availability is fixed for this object's life.
    if (available())
        points_ = std::make_unique<RestorePoints>(database_.file());
    texts_.registerWindow(form_, TRestorePointsForm::section);
    connect(form_, &TRestorePointsForm::makeRequested, this, [this] {
        makeByHand();
        refreshWindow();
    });
    // A successful restore closes the form with accept; a refused or failed one leaves it open
    // with a fresh list.
    connect(form_, &TRestorePointsForm::restoreRequested, this, [this](const RestorePoint &point) {
        if (restore(point))
            form_->accept();
        else
            refreshWindow();
    });
}

RestorePointCommands::~RestorePointCommands() = default;

QString RestorePointCommands::text(const char *key, const QString &english) const {
    return texts_.text(TRestorePointsForm::section, key, english);
}

bool RestorePointCommands::available() const {
    const QSqlDatabase db = database_.connection();
    // An empty host name means the connection is not to a server.
    return db.isOpen() && db.hostName().isEmpty() && QFileInfo(database_.file()).isFile();
}

void RestorePointCommands::tell(const QString &message) {
    if (inform) {
        inform(message);
        return;
    }
    QMessageBox box(QMessageBox::Information, text("Caption", "Restore points"), message,
                    QMessageBox::NoButton, window_);
    box.setObjectName("RestorePointMessage");
    // Over the import's progress window, which stays on top.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.addButton(text("buttonOk", "OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool RestorePointCommands::ask(const QString &question) {
    if (confirm)
        return confirm(question);
    QMessageBox box(QMessageBox::Question, text("Caption", "Restore points"), question, QMessageBox::NoButton,
                    window_);
    box.setObjectName("RestoreConfirmation");
    QPushButton *yes = box.addButton(text("buttonRestore", "Restore"), QMessageBox::AcceptRole);
    QPushButton *no = box.addButton(text("buttonCancel", "Cancel"), QMessageBox::RejectRole);
    // Cancel is the default button, so pressing Enter does not restore.
    box.setDefaultButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// The first line says what failed, worded for making or for restoring. The second says what
// follows: the import goes on for Context::Import, and nothing has changed otherwise. The error's
// own message comes after a blank line; for example, a full disk during an import gives the
// diskFull text, then importGoesOn.
QString RestorePointCommands::failureText(const RestorePointError &error, Context context) const {
    const bool restoring = context == Context::Restore;
    QString what;
    switch (error.kind()) {
    case RestorePointError::Kind::DiskFull:
        what = restoring ? text("restoreDiskFull",
                                "There is not enough free space on the disk to restore this point.")
                         : text("diskFull", "There is not enough free space on the disk for a restore point. "
                                            "The unfinished copy has been removed.");
        break;
    case RestorePointError::Kind::Damaged:
        what = text("damaged", "This restore point is damaged and cannot be restored.");
        break;
    case RestorePointError::Kind::Failed:
        what = restoring ? text("restoreFailed", "The data could not be restored.")
                         : text("failed", "The restore point could not be made.");
        break;
    }
    const QString consequence = context == Context::Import
                                    ? text("importGoesOn", "The import goes on without a restore point.")
                                    : text("nothingChanged", "Nothing has been changed.");
    return what + "\n" + consequence + "\n\n" + error.message();
}

void RestorePointCommands::recover() {
    if (points_)
        points_->recover(database_.connection());
}

void RestorePointCommands::beforeImport(const QByteArray &deviceSerial) {
    if (!points_)
        return;
    // A failure here is reported but not rethrown, so the import goes on.
    try {
        BusyCursor busy;
        points_->make(database_.connection(), RestorePoint::Reason::Import,
                      QString::fromLatin1(deviceSerial));
    } catch (const RestorePointError &e) {
        tell(failureText(e, Context::Import));
    }
}

void RestorePointCommands::makeByHand() {
    if (!points_) {
        tell(text("notLocal", "Restore points are made only for a database file on this computer."));
        return;
    }
    if (hooks_.busy && hooks_.busy()) {
        tell(text("importRunning", "Please wait until the import has finished."));
        return;
    }
    try {
        RestorePoint made;
        {
            BusyCursor busy;
            made = points_->make(database_.connection(), RestorePoint::Reason::Manual);
        }
        const QLocale locale(texts_.currentIsoCode());
        // The counts are formatted for the program's language locale, for example 1234 as 1,234 in
        // English.
        tell(text("made", "A restore point has been made (animals: %1, results: %2).")
                 .arg(locale.toString(made.animals), locale.toString(made.results)));
    } catch (const RestorePointError &e) {
        tell(failureText(e, Context::Make));
    }
}

void RestorePointCommands::refreshWindow() {
    // Without points, the form keeps whatever list it had.
    if (points_)
        form_->setPoints(points_->list());
}

void RestorePointCommands::showWindow() {
    if (!points_) {
        tell(text("notLocal", "Restore points are made only for a database file on this computer."));
        return;
    }
    refreshWindow();
    form_->exec();
}

bool RestorePointCommands::restore(const RestorePoint &point) {
    if (!points_)
        return false;
    if (hooks_.busy && hooks_.busy()) {
        tell(text("importRunning", "Please wait until the import has finished."));
        return false;
    }
    const QLocale locale(texts_.currentIsoCode());
    const QString question =
        text("confirmRestore", "Put the data back as they were on %1 (animals: %2, results: %3)?\n\n"
                               "The data as they are now will be kept as one more restore point.")
            .arg(TRestorePointsForm::dateTimeText(point.created), locale.toString(point.animals),
                 locale.toString(point.results));
    // An unreadable point is refused before the question is asked.
    if (point.unreadable) {
        tell(text("damaged", "This restore point is damaged and cannot be restored.") + "\n" +
             text("nothingChanged", "Nothing has been changed."));
        return false;
    }
    if (!ask(question))
        return false;
    try {
        std::optional<StagedRestore> staged;
        {
            BusyCursor busy;
            staged.emplace(points_->stage(point));
        }
        // This cursor stays until the try block ends, so the final message box shows a normal
        // cursor.
        BusyCursor busy;
        if (hooks_.release)
            hooks_.release();
        try {
            points_->replace(database_, *staged);
        } catch (...) {
            if (hooks_.reload)
                hooks_.reload();
            throw;
        }
        if (hooks_.reload)
            hooks_.reload();
    } catch (const RestorePointError &e) {
        tell(failureText(e, Context::Restore));
        return false;
    }
    tell(text("restored", "The data are back as they were on %1. The data they replaced are kept as a "
                          "restore point.")
             .arg(TRestorePointsForm::dateTimeText(point.created)));
    return true;
}
