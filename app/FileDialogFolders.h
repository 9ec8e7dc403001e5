#pragma once

#include <QObject>
#include <QString>

class QFileDialog;

// Every file dialog of the program opens in the folder used last, kept in the settings file
// (key MainUniKXForm/LastFolder), and in the user's Documents folder the first time. Installed
// on the application, it sees each file dialog as it is shown, whichever window opens it.
class FileDialogFolders : public QObject {
    Q_OBJECT
public:
    explicit FileDialogFolders(QString settingsFile, QObject *parent = nullptr);

    // The folder the next file dialog opens in.
    QString startFolder() const;
    // Remembers the folder of a file the user chose.
    void remember(const QString &chosenFile);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepare(QFileDialog *dialog);

    QString settingsFile_;
};
