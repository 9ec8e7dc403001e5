#pragma once

#include "FramedDialog.h"

class QLabel;
class QPushButton;

// Short information message with an OK button, shown modally over the main window.
// Its message arrives already translated.
class TInfoForm : public FramedDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget *parent = nullptr);

    // Shows the message and returns when the user presses OK.
    void DlgShow(const QString &nazwa);

    QLabel *Label2;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;
};
