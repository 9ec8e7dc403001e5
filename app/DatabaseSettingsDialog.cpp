/*
 * Edits the database choice in the settings file. The constructor builds the form and shows what
 * load returns, filling in a remembered password from the store beside the settings file.
 * shownSettings turns the form back into DatabaseSettings, and both testConnection and accept
 * start from that value. Test connection opens a separate Database and counts the rows of OBIEKTY;
 * accept writes the settings, then saves or forgets the stored password.
 */
#include "DatabaseSettingsDialog.h"

#include "Database.h"
#include "KxError.h"
#include "LanguageEngine.h"
#include "PasswordStore.h"
#include "SqlRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

const QString section = QStringLiteral("DatabaseSettingsDialog");

// Each label gets an object name, like the dialog's other widgets, before the dialog is registered
// with the language engine.
QLabel *fieldLabel(QWidget *parent, const char *name, const char *text) {
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    return label;
}

} // namespace

DatabaseSettingsDialog::DatabaseSettingsDialog(LanguageEngine &language, QString settingsFile,
                                               QWidget *parent)
    : QDialog(parent)
    , language_(language)
    , settingsFile_(std::move(settingsFile)) {
    setObjectName("DatabaseSettingsDialog");
    setWindowTitle("Database");
    auto *column = new QVBoxLayout(this);
    embedded_ = new QRadioButton("Database file on this computer", this);
    embedded_->setObjectName("RadioEmbedded");
    server_ = new QRadioButton("Database on a Firebird server, shared by several computers", this);
    server_->setObjectName("RadioServer");

    serverFields_ = new QWidget(this);
    auto *form = new QFormLayout(serverFields_);
    host_ = new QLineEdit(serverFields_);
    host_->setObjectName("EditHost");
    host_->setMinimumWidth(320);
    port_ = new QSpinBox(serverFields_);
    port_->setObjectName("SpinPort");
    // The spin box range matches the port range that load accepts.
    port_->setRange(1, 65535);
    path_ = new QLineEdit(serverFields_);
    path_->setObjectName("EditPath");
    user_ = new QLineEdit(serverFields_);
    user_->setObjectName("EditUser");
    password_ = new QLineEdit(serverFields_);
    password_->setObjectName("EditPassword");
    password_->setEchoMode(QLineEdit::Password);
    remember_ = new QCheckBox("Remember the password on this computer", serverFields_);
    remember_->setObjectName("CheckRemember");
    form->addRow(fieldLabel(serverFields_, "LabHost", "Server:"), host_);
    form->addRow(fieldLabel(serverFields_, "LabPort", "Port:"), port_);
    form->addRow(fieldLabel(serverFields_, "LabPath", "Database path or alias on the server:"), path_);
    form->addRow(fieldLabel(serverFields_, "LabUser", "User name:"), user_);
    form->addRow(fieldLabel(serverFields_, "LabPassword", "Password:"), password_);
    // With an empty label, the check box sits in the field column under the password.
    form->addRow(QString(), remember_);

    auto *test = new QPushButton("Test connection", this);
    test->setObjectName("BtnTest");
    result_ = new QLabel(this);
    result_->setObjectName("LabResult");
    result_->setWordWrap(true);
    result_->setMinimumWidth(520);
    auto *restart = new QLabel("The program opens the chosen database at its next start.", this);
    restart->setObjectName("LabRestart");
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("BtnOK");
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("BtnCancel");

    column->addWidget(embedded_);
    column->addWidget(server_);
    column->addWidget(serverFields_);
    column->addWidget(test, 0, Qt::AlignLeft);
    column->addWidget(result_);
    column->addWidget(restart);
    column->addWidget(buttons);

    // The two radio buttons share a parent and exclude each other, so watching one button's toggle
    // follows every switch.
    connect(embedded_, &QRadioButton::toggled, this, &DatabaseSettingsDialog::enableServerFields);
    connect(test, &QPushButton::clicked, this, &DatabaseSettingsDialog::testConnection);
    connect(buttons, &QDialogButtonBox::accepted, this, &DatabaseSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    language_.registerWindow(this, section);
    // The form starts from the saved file; Cancel writes nothing, so the file stays as loaded.
    showSettings(DatabaseSettings::load(settingsFile_));
}

void DatabaseSettingsDialog::showSettings(const DatabaseSettings &settings) {
    const DatabaseTarget &target = settings.target;
    (target.isServer() ? server_ : embedded_)->setChecked(true);
    host_->setText(target.host);
    port_->setValue(target.port);
    path_->setText(target.path);
    user_->setText(target.user);
    remember_->setChecked(settings.rememberPassword);
    // The password is filled in only for a server target; with no stored password the field stays
    // empty.
    if (target.isServer())
        password_->setText(
            PasswordStore(PasswordStore::besideSettings(settingsFile_)).load(target).value_or(QString()));
    // Called directly because only embedded_ is connected. Checking server_ from the initial
    // state, with neither button checked, emits no toggle on embedded_.
    enableServerFields();
}

void DatabaseSettingsDialog::enableServerFields() {
    serverFields_->setEnabled(server_->isChecked());
}

DatabaseSettings DatabaseSettingsDialog::shownSettings() const {
    DatabaseSettings settings;
    // Host and path are read only when the server is chosen. With the embedded choice they stay
    // empty, so the target is not a server; port and user are kept either way.
    if (server_->isChecked()) {
        settings.target.host = host_->text().trimmed();
        settings.target.path = path_->text().trimmed();
    }
    settings.target.port = port_->value();
    // A blank user keeps the default user of DatabaseTarget.
    if (!user_->text().trimmed().isEmpty())
        settings.target.user = user_->text().trimmed();
    settings.rememberPassword = remember_->isChecked();
    return settings;
}

void DatabaseSettingsDialog::testConnection() {
    const DatabaseSettings settings = shownSettings();
    // A target that is not a server, such as the embedded choice, is not tested.
    if (!settings.target.isServer()) {
        result_->setText(
            language_.text(section, "needServer", "Enter the server and the database path first."));
        return;
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QString outcome;
    try {
        // The probe Database lives only in this block, so it is destroyed when the block ends,
        // after success or a KxError.
        Database probe(QStringLiteral("DatabaseSettingsTest"));
        probe.open(settings.target, password_->text());
        int objects = 0;
        SqlRun::committed(probe.connection(), [&] {
            QSqlQuery query(probe.connection());
            SqlRun::exec(query, "select count(*) from OBIEKTY");
            // When the count returns no row, the count shown is 0.
            objects = query.next() ? query.value(0).toInt() : 0;
            query.finish();
        });
        outcome =
            language_.text(section, "connected", "Connected. The database holds %1 animals.").arg(objects);
    } catch (const KxError &e) {
        // The message of a failed open or query becomes the result text.
        outcome = e.message();
    }
    // The busy cursor is restored after both the success path and a caught KxError.
    QApplication::restoreOverrideCursor();
    result_->setText(outcome);
}

QString DatabaseSettingsDialog::resultText() const {
    return result_->text();
}

void DatabaseSettingsDialog::accept() {
    const DatabaseSettings settings = shownSettings();
    // When the server is chosen but the fields give no server target, the dialog stays open with
    // the hint and nothing is written.
    if (server_->isChecked() && !settings.target.isServer()) {
        result_->setText(
            language_.text(section, "needServer", "Enter the server and the database path first."));
        return;
    }
    // The group is written before the password decision below.
    settings.save(settingsFile_);
    const PasswordStore passwords(PasswordStore::besideSettings(settingsFile_));
    // Three outcomes are possible. A server target with remember set and a typed password saves
    // that password. No remember, or no server, forgets the stored password. Remember set with an
    // empty field keeps whatever is already stored.
    if (settings.target.isServer() && settings.rememberPassword && !password_->text().isEmpty())
        passwords.save(settings.target, password_->text());
    else if (!settings.rememberPassword || !settings.target.isServer())
        passwords.forget();
    // The dialog closes only after the settings and the password store have been updated.
    QDialog::accept();
}
