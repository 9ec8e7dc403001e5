#pragma once

#include "FramedDialog.h"
#include "ImportSummary.h"

class LanguageEngine;
class QLabel;
class QPushButton;

// The short summary shown after every import in which the device identified itself, complete or
// broken off: the device, what was read and how much of it was new, what was left out, how long
// it took.
class TImportSummaryForm : public FramedDialog {
    Q_OBJECT
public:
    explicit TImportSummaryForm(LanguageEngine &language, QWidget *parent = nullptr);

    void setSummary(const ImportSummary &summary);

    QLabel *LabOutcome;
    QLabel *LabDeviceValue;
    QLabel *LabObjectsValue;
    QLabel *LabResultsValue;
    QLabel *LabSkippedValue;
    QLabel *LabEmptyValue;
    QLabel *LabDurationValue;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    LanguageEngine &language_;
};
