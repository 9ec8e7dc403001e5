#pragma once

#include <QString>

// The program's folder of the user's own for files that only live while the program runs: the
// database engine's lock files and the socket of the running window. It is
// $XDG_RUNTIME_DIR/kx-data, or $XDG_CACHE_HOME/kx-data (~/.cache/kx-data) where the session has no
// runtime folder; made with mode 0700 and refused when it is a link or another user's.
class UserRuntimeFolder {
public:
    // Finds or makes the folder from the environment; isValid() tells whether that worked.
    UserRuntimeFolder();

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    // Why no folder could be had (when !isValid()).
    QString problem() const { return problem_; }

    // Makes `folder` (its parents as usual) with mode 0700, or sets an existing one of the
    // caller's to 0700; false with the reason when it is a link, not a folder, or not ours.
    static bool makePrivate(const QString &folder, QString *problem);

private:
    QString path_;
    QString problem_;
};
