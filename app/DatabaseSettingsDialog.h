#pragma once

#include "DatabaseSettings.h"

#include <QDialog>

class LanguageEngine;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;

// The database window: the embedded file or a database on a Firebird server, with a test of the
// connection. OK writes the [Database] group of the settings file (and the password file when the
// password is to be remembered); the program opens the chosen database at its next start.
class DatabaseSettingsDialog : public QDialog {
    Q_OBJECT

public:
    DatabaseSettingsDialog(LanguageEngine &language, QString settingsFile, QWidget *parent = nullptr);

    // Connects with what the window shows and puts the outcome into the result line.
    void testConnection();
    QString resultText() const;
    DatabaseSettings shownSettings() const;

    void accept() override;

private:
    void showSettings(const DatabaseSettings &settings);
    void enableServerFields();

    LanguageEngine &language_;
    QString settingsFile_;
    QRadioButton *embedded_ = nullptr;
    QRadioButton *server_ = nullptr;
    QWidget *serverFields_ = nullptr;
    QLineEdit *host_ = nullptr;
    QSpinBox *port_ = nullptr;
    QLineEdit *path_ = nullptr;
    QLineEdit *user_ = nullptr;
    QLineEdit *password_ = nullptr;
    QCheckBox *remember_ = nullptr;
    QLabel *result_ = nullptr;
};
