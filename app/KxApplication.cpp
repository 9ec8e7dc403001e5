#include "KxApplication.h"

#include "KxError.h"

#include <QMessageBox>

KxApplication::KxApplication(int &argc, char **argv)
    : QApplication(argc, argv) {}

bool KxApplication::notify(QObject *receiver, QEvent *event) {
    try {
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
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("KX_Data"), message);
}
