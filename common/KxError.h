#pragma once

#include <QString>
#include <exception>

// The one exception type of the program. Every layer raises it with the exact message the
// user is to see; the application's event dispatcher catches it and shows the error box.
class KxError : public std::exception {
public:
    explicit KxError(QString message)
        : message_(std::move(message))
        , utf8_(message_.toUtf8()) {}

    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
