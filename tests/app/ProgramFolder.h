#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A temporary program folder as the program expects it: a fresh KRVbase.fb, Puste.jpg and the
// files of the real program folder (language files, templates), plus a settings file path.
class ProgramFolder {
public:
    ProgramFolder();
    QString path() const { return dir_.path() + '/'; }
    QString database() const { return path() + "KRVbase.fb"; }
    QString settingsFile() const { return dir_.filePath("settings/KorvaKX.cfp"); }

    // Runs statements on the database before the program opens it (own connection, closed after).
    void prepare(const QStringList &statements);

private:
    QTemporaryDir dir_;
};
