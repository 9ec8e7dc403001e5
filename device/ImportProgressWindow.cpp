/*
 * Builds the progress window by hand: a fixed 413×108 frameless tool window that stays on top.
 * Eight status labels are placed at the same spot above a 0–100 progress bar. Callers name a line
 * through ProgressLabel, and label() maps it to the widget. setLabelVisible repaints at once
 * whenever the window is already on screen.
 */
#include "ImportProgressWindow.h"

#include "FramedLook.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>

ImportProgressWindow::ImportProgressWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ProgresForm"));
    setFixedSize(413, 108);
    FramedLook::apply(*this);

    LabSearch = makeLabel("LabSearch", "Searching");
    LabelFTDI = makeLabel("LabelFTDI", "Installing FTDI driver");
    LabImport = makeLabel("LabImport", "Importing data");
    LabNodevice = makeLabel("LabNodevice", "Device not connected");
    LabError = makeLabel("LabError", "Import error");
    // Texts with figures, filled in by the import's view when an import ends.
    LabLost = makeMessageLabel("LabLost", "");
    LabSkipped = makeMessageLabel("LabSkipped", "");
    LabKindUnknown =
        makeMessageLabel("LabKindUnknown", "The device reports a kind this program does not show");

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(40, 66, 333, 31);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
}

void ImportProgressWindow::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    FramedLook::drawFrame(painter, rect());
}

QLabel *ImportProgressWindow::makeLabel(const char *name, const char *caption) {
    auto *label = new QLabel(QString::fromLatin1(caption), this);
    label->setObjectName(QLatin1String(name));
    // Every ordinary label shares this rectangle, so lines shown together would overlap.
    label->setGeometry(8, 24, 397, 23);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *ImportProgressWindow::makeMessageLabel(const char *name, const char *caption) {
    QLabel *label = makeLabel(name, caption);
    // Spans y 6 to 62: it covers the single-row labels' band (24–47) and ends just above the bar
    // at y 66.
    label->setGeometry(8, 6, 397, 56);
    label->setWordWrap(true);
    label->hide();
    return label;
}

QLabel *ImportProgressWindow::label(ProgressLabel which) const {
    switch (which) {
    case ProgressLabel::LabSearch:
        return LabSearch;
    case ProgressLabel::LabelFTDI:
        return LabelFTDI;
    case ProgressLabel::LabImport:
        return LabImport;
    case ProgressLabel::LabNodevice:
        return LabNodevice;
    case ProgressLabel::LabError:
        return LabError;
    case ProgressLabel::LabLost:
        return LabLost;
    case ProgressLabel::LabSkipped:
        return LabSkipped;
    case ProgressLabel::LabKindUnknown:
        return LabKindUnknown;
    }
    // Reached only for a value outside the named enumerators; it falls back to the first line
    // rather than returning null.
    return LabSearch;
}

void ImportProgressWindow::setLabelVisible(ProgressLabel which, bool visible) {
    label(which)->setVisible(visible);
    // repaint() paints immediately instead of queueing an update, so the change shows even if the
    // caller then blocks.
    if (isVisible())
        repaint();
}

void ImportProgressWindow::setLabelText(ProgressLabel which, const QString &text) {
    label(which)->setText(text);
}

void ImportProgressWindow::setProgress(int position) {
    ProgressBar1->setValue(position);
}

void ImportProgressWindow::showCentredOver(const QWidget *owner) {
    if (owner)
        move(owner->frameGeometry().center() - rect().center());
    show();
    // raise() puts the window above its siblings after show().
    raise();
}
