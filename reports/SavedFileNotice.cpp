/*
 * Builds a non-modal information box showing the saved file's absolute path, with buttons that
 * hand the file or its folder to the desktop's default handlers. The box is created with new,
 * shown without waiting, and deletes itself when closed, so the caller keeps no pointer to it and
 * may show several at once.
 */
#include "SavedFileNotice.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

QString text(const char *english) {
    return QCoreApplication::translate("SavedFileNotice", english);
}

} // namespace

void SavedFileNotice::show(QWidget *parent, const QString &fileName, bool canOpen) {
    auto *note = new QMessageBox(QMessageBox::Information, text("File saved"),
                                 text("The file has been saved as:") + QStringLiteral("\n") +
                                     QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()),
                                 QMessageBox::NoButton, parent);
    note->setObjectName(QStringLiteral("SavedFileNotice"));
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setWindowModality(Qt::NonModal);
    // Lets the user select and copy the path from the message.
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QUrl file = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
    if (canOpen) {
        QPushButton *open = note->addButton(text("Open"), QMessageBox::AcceptRole);
        open->setObjectName(QStringLiteral("btnOpen"));
        // The URL is captured by value and the box is the connection's context, so the connection
        // goes away when the box is deleted.
        QObject::connect(open, &QPushButton::clicked, note, [file] { QDesktopServices::openUrl(file); });
    }
    QPushButton *folder = note->addButton(text("Show in folder"), QMessageBox::ActionRole);
    folder->setObjectName(QStringLiteral("btnShowInFolder"));
    const QUrl place = QUrl::fromLocalFile(QFileInfo(fileName).absolutePath());
    // Opens the containing directory rather than the file itself.
    QObject::connect(folder, &QPushButton::clicked, note, [place] { QDesktopServices::openUrl(place); });
    QPushButton *close = note->addButton(text("Close"), QMessageBox::RejectRole);
    close->setObjectName(QStringLiteral("btnClose"));
    // Close is the default button, so pressing Enter dismisses the note instead of opening
    // anything.
    note->setDefaultButton(close);
    note->show();
}
