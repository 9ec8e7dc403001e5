#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The import's status window: borderless, always on top, one of five stacked status lines and a
// progress bar. It has no behaviour of its own; the import drives it.
class TProgresForm : public QWidget {
    Q_OBJECT

public:
    explicit TProgresForm(QWidget *mainWindow);

    QLabel *LabSearch = nullptr;
    QLabel *LabelFTDI = nullptr;
    QLabel *LabImport = nullptr;
    QLabel *LabNodevice = nullptr;
    QLabel *LabError = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    // Shows the window centred over the main window, without taking the input.
    void showCentred();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *statusLine(const QString &name, const QString &caption);
    QWidget *mainWindow_;
};
