#pragma once

#include "FramedDialog.h"

class QLabel;
class QPushButton;
class QShowEvent;

// PytForm: the confirmation asked before a deletion. Create it with the main window as parent
// so that it opens centred on it.
class DeleteConfirmationDialog : public FramedDialog {
    Q_OBJECT

public:
    // Messages chosen by NumerKomunikatu.
    static constexpr int deletingRecords = 1;
    static constexpr int deletingObject = 2;

    explicit DeleteConfirmationDialog(QWidget *parent = nullptr);

    // Which message the next showing carries: 1 Label1, 2 Label2, anything else none.
    int NumerKomunikatu = 0;

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void fitQuestion();
};
