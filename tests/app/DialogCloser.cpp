/*
 * A timer owned by owner checks every 20 ms for an active modal QDialog with the given object name
 * and accepts it. Deleting owner stops the checks.
 */
#include "DialogCloser.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

void acceptDialogsAsTheyOpen(QObject *owner, const QString &objectName) {
    auto *closer = new QTimer(owner);
    QObject::connect(closer, &QTimer::timeout, owner, [objectName] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            if (dialog->objectName() == objectName)
                dialog->accept();
    });
    closer->start(20);
}
