#include "TextEditDialog.h"

#include "TextLimits.h"

#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QLabel *heading(const char *name, const QString &caption, QWidget *parent) {
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(15, 8, 473, 28);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton *button(const char *name, const QString &caption, int left, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 198, 160, 40);
    // A missing picture gives an empty icon: the button shows its caption only.
    button->setIcon(QIcon(QStringLiteral(":/images/icons/%1.png").arg(QString::fromLatin1(name))));
    button->setIconSize(QSize(24, 24));
    return button;
}

// A key that would put a character into the box: printable text that is not a Ctrl shortcut
// (Ctrl+V and the like stay usable), or Enter, which starts a new line.
bool insertsCharacter(const QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return true;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return text.at(0).isPrint() || text.at(0).isHighSurrogate();
}

} // namespace

TextEditDialog::TextEditDialog(QWidget *parent)
    : FramedDialog(QSize(503, 252), parent) {
    setObjectName(QStringLiteral("FormEditName"));

    LabDesc = heading("LabDesc", tr("Enter description:"), this);
    LabComnt = heading("LabComnt", tr("Enter comment:"), this);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(15, 42, 473, 146);
    Memo1->setTabChangesFocus(true);
    Memo1->installEventFilter(this);

    BitBtn1 = button("BitBtn1", tr("OK"), 80, this);
    BitBtn2 = button("BitBtn2", tr("Cancel"), 263, this);
    // OK is the default button; Escape reaches QDialog, which rejects, as Cancel does.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, Memo1);
}

void TextEditDialog::prepare(Subject subject, const QString &text) {
    LabDesc->setVisible(subject == Subject::Description);
    LabComnt->setVisible(subject == Subject::Comment);
    // The box is named for screen readers by its heading, in the language shown.
    Memo1->setAccessibleName((subject == Subject::Description ? LabDesc : LabComnt)->text());
    // Text written on other systems may carry CR LF line breaks.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Memo1->setPlainText(lines);
    // The editor opens ready for typing at the end of the text.
    Memo1->moveCursor(QTextCursor::End);
    Memo1->setFocus();
}

QString TextEditDialog::text() const {
    return Memo1->toPlainText();
}

QPoint TextEditDialog::placement(const QPoint &pointer, const QSize &size, const QRect &clientArea) {
    const int clientBottom = clientArea.top() + clientArea.height();
    const int clientRight = clientArea.left() + clientArea.width();
    const int top = pointer.y() + size.height() > clientBottom ? clientBottom - size.height() : pointer.y();
    const int left = pointer.x() + size.width() > clientRight ? clientRight - size.width() : pointer.x();
    return QPoint(left, top);
}

void TextEditDialog::placeAt(const QPoint &pointer, const QRect &clientArea) {
    move(placement(pointer, size(), clientArea));
}

bool TextEditDialog::Memo1KeyPress(const QKeyEvent *event) const {
    return insertsCharacter(event) && TextLimits::typedLength(text()) > TextLimits::typingLimit;
}

bool TextEditDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Memo1) {
        if (event->type() == QEvent::KeyPress && Memo1KeyPress(static_cast<QKeyEvent *>(event)))
            return true;
        // Characters composed through an input method count as typed as well.
        if (event->type() == QEvent::InputMethod &&
            !static_cast<QInputMethodEvent *>(event)->commitString().isEmpty() &&
            TextLimits::typedLength(text()) > TextLimits::typingLimit)
            return true;
    }
    return FramedDialog::eventFilter(watched, event);
}
