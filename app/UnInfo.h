#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Short information message with an OK button, shown modally over the main window.
// Its message arrives already translated.
class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget *parent = nullptr);

    // Shows the message and returns when the user presses OK.
    void DlgShow(const QString &nazwa);

    QLabel *Label2;
    QPushButton *BitBtn1;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
