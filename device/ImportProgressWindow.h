#pragma once

#include "ProgressView.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The small borderless window, in the framed look, that shows the import's status line and progress. It has
// no behaviour of its own: the import drives it through the main window.
class ImportProgressWindow : public QWidget {
public:
    explicit ImportProgressWindow(QWidget *parent = nullptr);

    // Shows or hides one line and paints the window at once: an import may block right after.
    void setLabelVisible(ProgressLabel label, bool visible);
    void setLabelText(ProgressLabel label, const QString &text);
    void setProgress(int position);
    // Shows the window, not modal, centred over owner (or where it is when owner is null).
    void showCentredOver(const QWidget *owner);

    QLabel *label(ProgressLabel label) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *makeLabel(const char *name, const char *caption);
    // A closing line of two rows above the progress bar.
    QLabel *makeMessageLabel(const char *name, const char *caption);

    QLabel *LabSearch;
    QLabel *LabelFTDI;
    QLabel *LabImport;
    QLabel *LabNodevice;
    QLabel *LabError;
    QLabel *LabLost;
    QLabel *LabSkipped;
    QLabel *LabKindUnknown;
    QProgressBar *ProgressBar1;
};
