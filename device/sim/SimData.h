#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

// What the simulated device holds: objects with their results.
struct SimResult {
    int dane3 = 0;
    QDateTime when;
    int16_t value = 0;
};

struct SimObject {
    uint8_t index = 0;
    QString name; // stored on the device in Windows-1250, at most 20 bytes
    QList<SimResult> results;
};

struct SimData {
    QList<SimObject> objects;

    // objectCount objects (at most 255) with resultCount results each, reproducible from seed.
    static SimData generate(int objectCount, int resultCount, uint32_t seed);
    // Text file, UTF-8, one item per line ('#' starts a comment):
    //   object <index 0-255> <name>
    //   result <number> <yyyy-MM-dd> <HH:mm:ss> <value -32768..32767>
    // Results belong to the object above them. Returns false with a message on a bad line.
    static bool load(const QString &path, SimData *data, QString *error);
};
