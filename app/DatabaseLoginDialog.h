#pragma once

#include "DatabaseTarget.h"

#include <QDialog>

class LanguageEngine;
class QCheckBox;
class QLabel;
class QLineEdit;

// Asks at start-up for the password of the database server's user.
class DatabaseLoginDialog : public QDialog {
    Q_OBJECT

public:
    DatabaseLoginDialog(LanguageEngine &language, QWidget *parent = nullptr);

    // Shows the question for this target; `problem` (why the last password failed) when not empty.
    void setQuestion(const DatabaseTarget &target, const QString &problem, bool remember);
    QString password() const;
    bool remember() const;

private:
    LanguageEngine &language_;
    QLabel *prompt_ = nullptr;
    QLabel *server_ = nullptr;
    QLabel *problem_ = nullptr;
    QLineEdit *password_ = nullptr;
    QCheckBox *remember_ = nullptr;
};
