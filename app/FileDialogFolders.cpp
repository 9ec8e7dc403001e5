/*
 * Remembers the folder last used in any file dialog. The event filter catches each QFileDialog as
 * it is shown, points it at startFolder, and on its first show connects its filesSelected signal.
 * That connection writes the chosen file's folder back to the settings file.
 */
#include "FileDialogFolders.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString lastFolderKey = QStringLiteral("MainUniKXForm/LastFolder");
const char *const followedProperty = "kxFolderFollowed";
} // namespace

FileDialogFolders::FileDialogFolders(QString settingsFile, QObject *parent)
    : QObject(parent)
    , settingsFile_(std::move(settingsFile)) {}

QString FileDialogFolders::startFolder() const {
    const QString last = QSettings(settingsFile_, QSettings::IniFormat).value(lastFolderKey).toString();
    // A remembered folder that no longer exists is ignored; the fallback is Documents, then the
    // home folder.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void FileDialogFolders::remember(const QString &chosenFile) {
    if (chosenFile.isEmpty())
        return;
    const QFileInfo chosen(chosenFile);
    QSettings settings(settingsFile_, QSettings::IniFormat);
    // A chosen folder is stored as it is; a chosen file stores its parent folder.
    settings.setValue(lastFolderKey, chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath());
}

bool FileDialogFolders::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Show)
        if (auto *dialog = qobject_cast<QFileDialog *>(watched))
            prepare(dialog);
    return QObject::eventFilter(watched, event);
}

void FileDialogFolders::prepare(QFileDialog *dialog) {
    dialog->setDirectory(startFolder());
    // The property marks a dialog that is already connected. A dialog shown again gets a fresh
    // start folder but no second connection that would write twice.
    if (dialog->property(followedProperty).toBool())
        return;
    dialog->setProperty(followedProperty, true);
    connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList &files) {
        // When several files are chosen, only the first one decides the folder.
        if (!files.isEmpty())
            remember(files.constFirst());
    });
}
