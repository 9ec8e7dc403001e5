/*
 * Builds a modal-style password dialog. Each widget that shows text gets an object name before the
 * dialog is registered with the language engine under its section. setQuestion fills the dialog
 * for one server target and can be called again after a failed attempt; password and remember read
 * the answer once the dialog closes.
 */
#include "DatabaseLoginDialog.h"

#include "LanguageEngine.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The same section name is used to register the dialog and to look up the prompt text in
// setQuestion.
const QString section = QStringLiteral("DatabaseLoginDialog");
} // namespace

DatabaseLoginDialog::DatabaseLoginDialog(LanguageEngine &language, QWidget *parent)
    : QDialog(parent)
    , language_(language) {
    setObjectName("DatabaseLoginDialog");
    setWindowTitle("Database server");
    auto *column = new QVBoxLayout(this);
    prompt_ = new QLabel(this);
    prompt_->setObjectName("LabPrompt");
    server_ = new QLabel(this);
    server_->setObjectName("LabServer");
    // The connection string can be selected and copied but not edited.
    server_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    password_ = new QLineEdit(this);
    password_->setObjectName("EditPassword");
    password_->setEchoMode(QLineEdit::Password);
    password_->setMinimumWidth(320);
    remember_ = new QCheckBox("Remember the password on this computer", this);
    remember_->setObjectName("CheckRemember");
    problem_ = new QLabel(this);
    problem_->setObjectName("LabProblem");
    problem_->setWordWrap(true);
    problem_->setStyleSheet("color: #b00000");
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("BtnOK");
    // OK is the default button, so Enter in the password field accepts the dialog.
    ok->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("BtnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(prompt_);
    column->addWidget(server_);
    column->addWidget(password_);
    column->addWidget(remember_);
    column->addWidget(problem_);
    column->addWidget(buttons);
    // Registration comes after every widget exists and has its name.
    language_.registerWindow(this, section);
}

void DatabaseLoginDialog::setQuestion(const DatabaseTarget &target, const QString &problem, bool remember) {
    // The prompt is looked up on each call, in the language current at that time, and names the
    // target's user.
    prompt_->setText(language_.text(section, "prompt", "Password of the user %1 on the database server:")
                         .arg(target.user));
    server_->setText(target.connectionString());
    problem_->setText(problem);
    // The problem label takes no space when there is no problem, for example on the first
    // question.
    problem_->setVisible(!problem.isEmpty());
    // The field is emptied on every call, so a refused password is not shown again.
    password_->clear();
    password_->setFocus();
    remember_->setChecked(remember);
}

QString DatabaseLoginDialog::password() const {
    return password_->text();
}

bool DatabaseLoginDialog::remember() const {
    return remember_->isChecked();
}
