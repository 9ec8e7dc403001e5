#pragma once

#include "FramedDialog.h"

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// FormEditName: the editor for an object's description or a result's comment. Created once and
// reused; the caller prepares it, places it, runs it modally and reads `text()` after OK.
class TextEditDialog : public FramedDialog {
    Q_OBJECT

public:
    enum class Subject { Description, Comment };

    explicit TextEditDialog(QWidget *parent = nullptr);

    // Shows the heading for `subject` and puts `text` into the box.
    void prepare(Subject subject, const QString &text);
    // The box's text, line breaks as "\n".
    QString text() const;

    // Puts the top left corner at `pointer`, moved up and left where needed so that the editor
    // ends inside `clientArea` (the main window's client area in screen coordinates).
    void placeAt(const QPoint &pointer, const QRect &clientArea);
    static QPoint placement(const QPoint &pointer, const QSize &size, const QRect &clientArea);

    QLabel *LabDesc;
    QLabel *LabComnt;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a key typed into Memo1 is refused by the typing limit.
    bool Memo1KeyPress(const QKeyEvent *event) const;
};
