#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// The hover window of the chart: a point's date and time, its value and its comment. It is
// borderless, never takes the focus and lets the mouse through, so the chart under it keeps
// receiving the pointer.
class ChartHoverWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChartHoverWindow(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;        // date and time
    QLabel *Label2 = nullptr;        // value
    QPlainTextEdit *Memo1 = nullptr; // comment
};
