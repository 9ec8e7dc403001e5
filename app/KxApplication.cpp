/*
 * Catches exceptions that escape event handling and shows their messages as errors. The messages
 * go to a sink when one is set, else to stderr and a message box.
 */
#include "KxApplication.h"

#include "KxError.h"

#include <QMessageBox>
#include <cstdio>

KxApplication::KxApplication(int &argc, char **argv)
    : QApplication(argc, argv) {}

bool KxApplication::notify(QObject *receiver, QEvent *event) {
    try {
        // A KxError or standard exception from any handler stops here and the event then counts as
        // handled; other exception types pass on.
        return QApplication::notify(receiver, event);
    } catch (const KxError &e) {
        showError(e.message());
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
    return true;
}

namespace {
std::function<void(const QString &)> &errorSink() {
    // A function-local static, made on first use, holds the sink for the whole program; while it
    // is empty, showError uses its own output.
    static std::function<void(const QString &)> sink;
    return sink;
}
} // namespace

void KxApplication::setErrorSink(std::function<void(const QString &)> sink) {
    errorSink() = std::move(sink);
}

void KxApplication::showError(const QString &message) {
    if (errorSink()) {
        errorSink()(message);
        return;
    }
    // Also for the system's log of the session and for a start from a terminal.
    std::fputs(QStringLiteral("KX_Data: %1\n").arg(message).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("KX_Data"), message);
}
