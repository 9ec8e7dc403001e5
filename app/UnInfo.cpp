/*
 * Builds a fixed-size modal message box with one centred label and an OK button; DlgShow blocks in
 * exec(), and the box centres itself over its owner's window each time it appears.
 */
#include "UnInfo.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// Takes the first of two resource pictures that loads; when neither loads, the button has no icon.
QIcon okIcon() {
    for (const char *path : {":/images/icons/ok.png", ":/images/icons/BitBtn1.png"}) {
        const QPixmap picture(QString::fromLatin1(path));
        if (!picture.isNull())
            return QIcon(picture);
    }
    return {};
}

} // namespace

TInfoForm::TInfoForm(QWidget *parent)
    : FramedDialog(QSize(341, 167), parent) {
    setObjectName(QStringLiteral("InfoForm"));
    setModal(true);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(22, 8, 298, 100);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(false);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(91, 115, 160, 40);
    BitBtn1->setIcon(okIcon());
    BitBtn1->setIconSize(QSize(24, 24));
    // Default button, so Enter presses OK and accepts.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TInfoForm::DlgShow(const QString &nazwa) {
    // One line as designed; a translation too long for it wraps rather than being cut off.
    Label2->setWordWrap(Label2->fontMetrics().horizontalAdvance(nazwa) > Label2->width());
    Label2->setText(nazwa);
    exec();
}

void TInfoForm::showEvent(QShowEvent *event) {
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        // Centres on the owner's top-level frame: for a frame centred at (500, 400), the 341×167
        // box moves to (330, 317). Without a parent the position is left to Qt.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}
