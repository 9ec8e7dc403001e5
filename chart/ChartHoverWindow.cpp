/*
 * Builds the fixed-size hover window. A framed strip on top holds the date-time label at the left
 * and the bold value label at the right. Under it, a read-only text box for the comment takes the
 * remaining height. The look comes from one style sheet whose selectors use object names, so the
 * names set on each widget must match them, and the colours are taken from the program's palette
 * values.
 */
#include "ChartHoverWindow.h"

#include "ProgramColours.h"
#include "ProgramFont.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int WindowWidth = 414;
constexpr int WindowHeight = 172;
constexpr int StripHeight = 39;
} // namespace

ChartHoverWindow::ChartHoverWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowTransparentForInput) {
    setObjectName(QStringLiteral("ViewForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(WindowWidth, WindowHeight);
    setFont(ProgramFont::ofPoints(14));
    setAutoFillBackground(true);
    const QString background = ProgramColours::framedBackground.name();
    const QString frame = ProgramColours::framedFrame.name();
    // The text colour goes with the light backgrounds, whatever the desktop theme.
    const QString text = ProgramColours::textOnLight.name();
    // %1 is the window background, %2 the frame colour shared by both panels, and %3 the text
    // colour of the comment and both labels.
    setStyleSheet(QStringLiteral("#ViewForm { background: %1; }"
                                 "#PanelTop { border: 2px solid %2; }"
                                 "#PanelMemo { border: 1px solid %2; background: white; }"
                                 "#Memo1 { border: none; background: white; color: %3; }"
                                 "#Label1, #Label2 { color: %3; }")
                      .arg(background, frame, text));

    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("PanelTop"));
    strip->setFixedHeight(StripHeight);
    Label1 = new QLabel(strip);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(font()); // the style sheet would otherwise reset it
    Label2 = new QLabel(strip);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(ProgramFont::bold(font()));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(8, 0, 8, 0);
    stripLayout->addWidget(Label1);
    stripLayout->addStretch();
    stripLayout->addWidget(Label2);

    auto *memoPanel = new QFrame(this);
    memoPanel->setObjectName(QStringLiteral("PanelMemo"));
    Memo1 = new QPlainTextEdit(memoPanel);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFont(ProgramFont::ofPoints(12));
    // Without scroll bars, comment text that does not fit the box stays hidden.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *memoLayout = new QVBoxLayout(memoPanel);
    memoLayout->setContentsMargins(2, 2, 2, 2);
    memoLayout->addWidget(Memo1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(strip);
    // Stretch 1 gives the comment panel all the height left under the 39-pixel strip in the
    // 172-pixel window.
    layout->addWidget(memoPanel, 1);
}
