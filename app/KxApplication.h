#pragma once

#include <QApplication>
#include <functional>

// The application object: every KxError (or other exception) that escapes an event handler ends
// that handler and is shown in the standard error box instead of ending the program.
class KxApplication : public QApplication {
    Q_OBJECT

public:
    KxApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows `message` in the standard error box over the active window, and on standard error.
    static void showError(const QString &message);
    // Where errors go instead of the box (tests); an empty function restores the box.
    static void setErrorSink(std::function<void(const QString &)> sink);
};
