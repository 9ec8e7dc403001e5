#include "DeleteConfirmationDialog.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int designedWidth = 377;
constexpr int designedHeight = 135;
constexpr int messageMargin = 10;

QLabel *message(const char *name, const QString &caption, QWidget *parent) {
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(messageMargin, 10, designedWidth - 2 * messageMargin, 62);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton *button(const char *name, const QString &caption, int left, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 84, 150, 40);
    // A missing picture gives an empty icon: the button shows its caption only.
    button->setIcon(QIcon(QStringLiteral(":/images/icons/%1.png").arg(QString::fromLatin1(name))));
    button->setIconSize(QSize(24, 24));
    return button;
}

} // namespace

DeleteConfirmationDialog::DeleteConfirmationDialog(QWidget *parent)
    : FramedDialog(QSize(designedWidth, designedHeight), parent) {
    setObjectName(QStringLiteral("PytForm"));

    Label1 = message("Label1", tr("Deleting records.\nAre you sure?"), this);
    Label2 = message("Label2", tr("Deleting an animal and its records.\nAre you sure?"), this);

    BitBtn1 = button("BitBtn1", tr("OK"), 28, this);
    BitBtn2 = button("BitBtn2", tr("Cancel"), 199, this);
    // Cancel is the default button and Escape cancels too: nothing is deleted by accident.
    BitBtn2->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(BitBtn1, BitBtn2);
}

void DeleteConfirmationDialog::showEvent(QShowEvent *event) {
    FormShow();
    FramedDialog::showEvent(event);
}

void DeleteConfirmationDialog::FormShow() {
    Label1->setVisible(NumerKomunikatu == deletingRecords);
    Label2->setVisible(NumerKomunikatu == deletingObject);
    fitQuestion();
    // Enter right after the question appears must cancel, not delete, so the focus starts on
    // Cancel (a focused button takes Enter for itself).
    BitBtn2->setFocus();
}

// A question longer in the chosen language than the designed width widens the window around its
// centre, so a destructive question is never shown cut.
void DeleteConfirmationDialog::fitQuestion() {
    int widest = 0;
    for (QLabel *label : {Label1, Label2})
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    const int fitting = std::max(designedWidth, widest + 2 * messageMargin + 8);
    if (fitting == width())
        return;
    const QPoint centre = geometry().center();
    setFixedSize(fitting, designedHeight);
    for (QLabel *label : {Label1, Label2})
        label->setGeometry(messageMargin, 10, fitting - 2 * messageMargin, 62);
    // The buttons keep their designed places relative to the middle.
    BitBtn1->move(fitting / 2 - 160, BitBtn1->y());
    BitBtn2->move(fitting / 2 + 11, BitBtn2->y());
    move(centre - QPoint(fitting / 2, designedHeight / 2));
    setAttribute(Qt::WA_Moved, false); // the next showing centres it on its owner again
}
