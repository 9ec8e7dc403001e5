#pragma once

#include <QIODevice>

// A write-only device that accepts a fixed number of bytes and then fails, as a full disk does.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 capacity)
        : capacity(capacity) {
        open(QIODevice::WriteOnly);
    }

    qint64 accepted() const { return written; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override {
        if (written >= capacity) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 taken = qMin(size, capacity - written);
        written += taken;
        return taken;
    }

private:
    qint64 capacity;
    qint64 written = 0;
};
