/*
 * Builds a modal dialog that explains why the device was not found. It uses ConnectionAdvice to
 * turn a ConnectionDiagnosis into text and to decide whether the driver set-up button is shown.
 * setDiagnosis stores the diagnosis, and runDriverSetup later passes its runningAsRoot to
 * DriverSetup. The set-up process is created on the first click as a child of the dialog and
 * reused after that, and its finished signal drives the status line under the text. The copy
 * button puts the whole advice text on the clipboard.
 */
#include "TConnectionForm.h"

#include "ConnectionAdvice.h"
#include "DriverSetup.h"
#include "LanguageEngine.h"
#include "ProgramFont.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TConnectionForm::TConnectionForm(LanguageEngine &language, QString installer, QWidget *parent)
    : FramedDialog(QSize(700, 470), parent)
    , language_(language)
    , installer_(std::move(installer)) {
    setObjectName(QStringLiteral("ConnectionForm"));
    setModal(true);

    LabTitle = new QLabel(QStringLiteral("The KX device was not found"), this);
    LabTitle->setObjectName(QStringLiteral("LabTitle"));
    LabTitle->setGeometry(20, 12, 660, 30);
    LabTitle->setFont(ProgramFont::bold(19));

    MemoAdvice = new QPlainTextEdit(this);
    MemoAdvice->setObjectName(QStringLiteral("MemoAdvice"));
    MemoAdvice->setGeometry(20, 50, 660, 320);
    MemoAdvice->setReadOnly(true);
    MemoAdvice->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont body = MemoAdvice->font();
    body.setPixelSize(16);
    MemoAdvice->setFont(body);

    LabSetup = new QLabel(this);
    LabSetup->setObjectName(QStringLiteral("LabSetup"));
    LabSetup->setGeometry(20, 376, 660, 26);
    QFont small = LabSetup->font();
    small.setPixelSize(15);
    LabSetup->setFont(small);

    btnSetup = new QPushButton(QStringLiteral("Run driver set-up"), this);
    btnSetup->setObjectName(QStringLiteral("btnSetup"));
    btnSetup->setGeometry(20, 414, 240, 40);
    btnCopy = new QPushButton(QStringLiteral("Copy text"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setGeometry(310, 414, 180, 40);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(500, 414, 180, 40);
    // Close is the default button, so Enter closes the dialog rather than starting the driver
    // set-up.
    btnClose->setDefault(true);

    connect(btnCopy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(MemoAdvice->toPlainText()); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnSetup, &QPushButton::clicked, this, &TConnectionForm::runDriverSetup);
}

QString TConnectionForm::text(const char *key, const char *english) const {
    // All strings of this dialog share ConnectionAdvice's section, so the key alone tells them
    // apart; the English wording is passed along with it.
    return language_.text(QString::fromLatin1(ConnectionAdvice::section), QString::fromLatin1(key),
                          QString::fromUtf8(english));
}

void TConnectionForm::setDiagnosis(const ConnectionDiagnosis &diagnosis) {
    diagnosis_ = diagnosis;
    MemoAdvice->setPlainText(ConnectionAdvice::text(diagnosis, language_));
    btnSetup->setVisible(ConnectionAdvice::offersDriverSetup(diagnosis));
    // A set-up still running from an earlier click keeps the button disabled, since its finished
    // signal enables it again.
    btnSetup->setEnabled(!setup_ || !setup_->isRunning());
    LabSetup->clear();
}

QString TConnectionForm::adviceText() const {
    return MemoAdvice->toPlainText();
}

void TConnectionForm::runDriverSetup() {
    // Created once and reused on later clicks, so the finished connection is made only once and
    // the status line is not written twice per run.
    if (!setup_) {
        setup_ = new DriverSetup(installer_, diagnosis_.runningAsRoot, this);
        connect(setup_, &DriverSetup::finished, this, &TConnectionForm::driverSetupFinished);
    }
    // On failure the button stays enabled so the user can try again, and the reason reported by
    // DriverSetup goes into the status line.
    if (!setup_->start()) {
        LabSetup->setText(
            text("SetupNotStarted", "The driver set-up could not be started: %1").arg(setup_->errorText()));
        return;
    }
    btnSetup->setEnabled(false);
    LabSetup->setText(text("SetupRunning", "The driver set-up is running…"));
}

void TConnectionForm::driverSetupFinished(int exitCode) {
    btnSetup->setEnabled(true);
    // Any non-zero exit code is shown in the message; the button is enabled again in both cases.
    if (exitCode == 0)
        LabSetup->setText(
            text("SetupDone", "The driver set-up has finished. Plug the device in again, then press START."));
    else
        LabSetup->setText(
            text("SetupFailed", "The driver set-up did not finish (exit code %1).").arg(exitCode));
}

void TConnectionForm::showEvent(QShowEvent *event) {
    // Centres the dialog on the owner's window frame: an owner centred at (800, 450) puts a dialog
    // 700 wide and 470 high at (450, 215). Without a parent the default placement stands.
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}
