#include "DateField.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The red of the sign; the text keeps the theme's colour.
const QColor invalidFrame(0xD0, 0x20, 0x20);
const QColor invalidBackground(0xFF, 0xD8, 0xD8);

bool isTypedCharacter(const QKeyEvent *event) {
    const Qt::KeyboardModifiers other = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return other == Qt::NoModifier && !event->text().isEmpty() && event->text().at(0).isPrint();
}

} // namespace

DateField::DateField(const QDate &date, QWidget *parent)
    : QDateEdit(date, parent) {}

QString DateField::shownText() const {
    return lineEdit()->text();
}

QString DateField::problem() const {
    if (!invalid_)
        return QString();
    return QCoreApplication::translate("DateField", "\"%1\" is not a valid date. Type the date as %2.")
        .arg(shownText(), example());
}

QString DateField::example() const {
    return QDate(2024, 3, 5).toString(displayFormat());
}

QDate DateField::typedDate(const QString &text) const {
    // One or two digits for the day and the month: "5.3.2024" as well as "05.03.2024".
    QString lenient = displayFormat();
    lenient.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
    const QDate date = QDate::fromString(text.trimmed(), lenient);
    return date.isValid() && date >= minimumDate() && date <= maximumDate() ? date : QDate();
}

void DateField::startTyping() {
    if (!invalid_)
        tooltip_ = toolTip();
    // An invalid text left in the field is typed on where the cursor is; a valid one is replaced.
    if (!invalid_ || lineEdit()->selectedText() == lineEdit()->text()) {
        const QSignalBlocker sectionsLeftAlone(lineEdit());
        lineEdit()->clear();
    }
    typing_ = true;
}

void DateField::keyPressEvent(QKeyEvent *event) {
    const bool wholeTextSelected =
        lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text();
    if (isTypedCharacter(event) &&
        (typing_ || invalid_ || wholeTextSelected || lineEdit()->text().isEmpty())) {
        if (!typing_)
            startTyping();
        // The line's signals would let the date sections take the text over again.
        const QSignalBlocker sectionsLeftAlone(lineEdit());
        if (lineEdit()->hasSelectedText())
            lineEdit()->del();
        typed_ = lineEdit()->text();
        typed_.insert(lineEdit()->cursorPosition(), event->text());
        const int cursor = lineEdit()->cursorPosition() + int(event->text().size());
        lineEdit()->setText(typed_);
        lineEdit()->setCursorPosition(cursor);
        showValidity();
        return;
    }
    if ((typing_ || invalid_) && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        focusNextPrevChild(event->key() == Qt::Key_Tab);
        return;
    }
    if (typing_) {
        switch (event->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete: {
            const QSignalBlocker sectionsLeftAlone(lineEdit());
            event->key() == Qt::Key_Backspace ? lineEdit()->backspace() : lineEdit()->del();
            typed_ = lineEdit()->text();
            showValidity();
            return;
        }
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End: {
            const QSignalBlocker sectionsLeftAlone(lineEdit());
            QCoreApplication::sendEvent(lineEdit(), event);
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finishTyping();
            break;
        case Qt::Key_Escape:
            dropTyping();
            return;
        default:
            break;
        }
    }
    QDateEdit::keyPressEvent(event);
}

void DateField::focusOutEvent(QFocusEvent *event) {
    if (typing_)
        finishTyping();
    if (invalid_) {
        // Qt would put the last valid date back without a word; the typed text and its sign stay.
        QCoreApplication::sendEvent(lineEdit(), event);
        QWidget::focusOutEvent(event);
        emit editingFinished();
        return;
    }
    QDateEdit::focusOutEvent(event);
}

void DateField::finishTyping() {
    typing_ = false;
    const QDate date = typedDate(typed_);
    invalid_ = !date.isValid();
    if (!invalid_) {
        setDate(date);
        lineEdit()->setText(textFromDateTime(dateTime()));
    } else {
        const QSignalBlocker sectionsLeftAlone(lineEdit());
        lineEdit()->setText(typed_);
    }
    showValidity();
}

void DateField::dropTyping() {
    typing_ = false;
    invalid_ = false;
    lineEdit()->setText(textFromDateTime(dateTime()));
    showValidity();
}

bool DateField::focusNextPrevChild(bool next) {
    // Tab after a typed date goes to the next field, not to the next date section.
    if (!typing_ && !invalid_)
        return QDateEdit::focusNextPrevChild(next);
    if (typing_)
        finishTyping();
    return QWidget::focusNextPrevChild(next);
}

void DateField::stepBy(int steps) {
    // The arrows step from the last valid date.
    if (typing_ || invalid_)
        dropTyping();
    QDateEdit::stepBy(steps);
}

QValidator::State DateField::validate(QString &input, int &pos) const {
    if (!typing_ && !invalid_)
        return QDateEdit::validate(input, pos);
    // Typed text stands as it is; it counts as a value only when it is a date.
    return typedDate(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
}

void DateField::fixup(QString &input) const {
    // A typed text is never changed into another date ("31.02." into "29.02."): it stays with its sign.
    if (!typing_ && !invalid_)
        QDateEdit::fixup(input);
}

QDateTime DateField::dateTimeFromText(const QString &text) const {
    if (!typing_ && !invalid_)
        return QDateEdit::dateTimeFromText(text);
    const QDate date = typedDate(text);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : dateTime();
}

void DateField::showValidity() {
    const bool signShown = typing_ ? !typedDate(typed_).isValid() : invalid_;
    if (signShown) {
        setStyleSheet(QStringLiteral("DateField { border: 2px solid %1; background: %2; color: black; }")
                          .arg(invalidFrame.name(), invalidBackground.name()));
        setToolTip(
            QCoreApplication::translate("DateField", "Not a valid date. Type it as %1.").arg(example()));
    } else {
        setStyleSheet(QString());
        setToolTip(tooltip_.isEmpty() ? toolTip() : tooltip_);
    }
}
