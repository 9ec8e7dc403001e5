#pragma once

#include <QDateEdit>

// A date field that takes a typed date whole. Qt's date field edits a date section by section:
// typing a complete date over the selected text keeps parts of the old one ("05.03.2024" typed
// over "13.07.2024" gives 13.03.2024). Here, once the whole text is selected (or emptied) and
// typing begins, the field holds the typed text as it stands and reads it as a date in the field's
// display format when typing ends (Enter, leaving the field); day and month may have one digit.
// While the typed text is no valid date the field is drawn with a red frame and background and
// says why in its tooltip; a text left invalid keeps the sign and the last valid date
// (hasValidDate() tells).
class DateField : public QDateEdit {
    Q_OBJECT

public:
    explicit DateField(const QDate &date, QWidget *parent = nullptr);

    // False while the text typed into the field is not a date.
    bool hasValidDate() const { return !invalid_; }
    // What the field shows: the typed text while it is being typed or left invalid.
    QString shownText() const;
    // Why the field holds no date, for the user; empty while it holds one.
    QString problem() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void stepBy(int steps) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString &input, int &pos) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    void fixup(QString &input) const override;

private:
    QDate typedDate(const QString &text) const;
    QString example() const; // a date in the display format
    void startTyping();
    void finishTyping();
    // Back to the field's date as Qt shows it, the typed text dropped.
    void dropTyping();
    void showValidity();

    bool typing_ = false;
    bool invalid_ = false;
    QString typed_;
    QString tooltip_; // the field's own tooltip, restored when its text is valid again
};
