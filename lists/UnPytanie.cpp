#include "UnPytanie.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel *message(const char *name, const QString &caption, QWidget *parent) {
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(10, 10, 357, 62);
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

TPytForm::TPytForm(QWidget *parent)
    : FramedDialog(QSize(377, 135), parent) {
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

void TPytForm::showEvent(QShowEvent *event) {
    FormShow();
    FramedDialog::showEvent(event);
}

void TPytForm::FormShow() {
    Label1->setVisible(NumerKomunikatu == deletingRecords);
    Label2->setVisible(NumerKomunikatu == deletingObject);
    // Enter right after the question appears must cancel, not delete, so the focus starts on
    // Cancel (a focused button takes Enter for itself).
    BitBtn2->setFocus();
}
