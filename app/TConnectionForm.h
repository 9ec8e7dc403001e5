#pragma once

#include "ConnectionDiagnosis.h"
#include "FramedDialog.h"

class DriverSetup;
class LanguageEngine;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Why the device was not found and what to do, in the chosen language. The text can be selected
// and copied (the Copy button takes all of it); where the driver set-up helps, it can be run from
// here.
class TConnectionForm : public FramedDialog {
    Q_OBJECT
public:
    TConnectionForm(LanguageEngine &language, QString installer, QWidget *parent = nullptr);

    // Fills the dialog; exec() shows it.
    void setDiagnosis(const ConnectionDiagnosis &diagnosis);
    QString adviceText() const;

    QLabel *LabTitle;
    QPlainTextEdit *MemoAdvice;
    QLabel *LabSetup;
    QPushButton *btnSetup;
    QPushButton *btnCopy;
    QPushButton *btnClose;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void runDriverSetup();
    void driverSetupFinished(int exitCode);
    QString text(const char *key, const char *english) const;

    LanguageEngine &language_;
    QString installer_;
    ConnectionDiagnosis diagnosis_;
    DriverSetup *setup_ = nullptr;
};
