#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressBar;
class QProgressDialog;
class QWidget;

// The progress window of a long export (PDF, .xls): the file's name and a bar with the pages or
// rows done, in numbers only. It blocks the program's windows while it shows and repaints
// itself a few times a second, so the export can run on the window's own thread.
class ExportProgress {
public:
    ExportProgress(QWidget *parent, const QString &fileName);
    ~ExportProgress();
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;

    // total 0: the amount is not known yet, the bar only shows that work goes on.
    void update(int done, int total);

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QProgressBar *bar_; // owned by the dialog
    QElapsedTimer sinceRepaint_;
};
