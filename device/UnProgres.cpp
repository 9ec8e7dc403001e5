/*
 * Builds the import's fixed 413×108 status window: five captioned labels placed on one and the
 * same rectangle near the top, a 0–100 progress bar without text below them, and a painted
 * light-blue fill inside a 2-pixel darker frame. The constructor hides none of the five labels.
 */
#include "UnProgres.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>

namespace {
const QColor background(162, 221, 255);
const QColor frame(47, 133, 184);
} // namespace

TProgresForm::TProgresForm(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , mainWindow_(mainWindow)
{
    setObjectName("ProgresForm");
    setFixedSize(413, 108);
    // Together with the Tool flag, showing the window leaves keyboard focus where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont f = font();
    f.setPixelSize(19);
    setFont(f);
    LabSearch = statusLine("LabSearch", "Searching");
    LabelFTDI = statusLine("LabelFTDI", "Installing FTDI driver");
    LabImport = statusLine("LabImport", "Importing data");
    LabNodevice = statusLine("LabNodevice", "Device not connected");
    LabError = statusLine("LabError", "Import error");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(40, 66, 333, 31);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
}

QLabel *TProgresForm::statusLine(const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setGeometry(8, 24, 397, 23);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void TProgresForm::showCentred()
{
    // Without a main window the form keeps its current position.
    if (mainWindow_) {
        const QRect owner = mainWindow_->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

void TProgresForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), background);
    p.setPen(QPen(frame, 2));
    // Inset by one pixel so the whole 2-pixel pen falls inside the widget instead of being half
    // clipped at its edges.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
