/*
 * Provides the device data the simulator serves, either generated from a seed or read from a text
 * file. generate gives the same objects and results for the same seed: up to 255 objects indexed
 * from 1, named after a cycle of ten base names plus the index, each with a run of results at
 * even-second times. load reads lines "object <index> <name>" and "result <number> <date> <time>
 * <value>", each result belonging to the last object above it.
 */
#include "SimData.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

namespace {

const char *const baseNames[] = {"Krasula", "Łaciata",    "Żółtko", "Bella",    "Mućka",
                                 "Gwiazda", "Ślicznotka", "Zorza",  "Bursztyn", "Kasztanka"};

} // namespace

SimData SimData::generate(int objectCount, int resultCount, uint32_t seed) {
    QRandomGenerator random(seed);
    SimData data;
    const int objects = qBound(0, objectCount, 255);
    const int nameChoices = int(sizeof baseNames / sizeof baseNames[0]);
    for (int i = 0; i < objects; ++i) {
        SimObject object;
        object.index = uint8_t(i + 1);
        object.name = QStringLiteral("%1 %2").arg(QString::fromUtf8(baseNames[i % nameChoices])).arg(i + 1);
        QDateTime when(QDate(2020, 1, 1), QTime(8, 0, 0), Qt::UTC);
        // Start at 2020-01-01 08:00 UTC plus a random offset under one day, rounded down to an
        // even second by clearing the lowest bit.
        when = when.addSecs(qint64(random.bounded(24 * 3600)) & ~qint64(1));
        for (int r = 0; r < resultCount; ++r) {
            SimResult result;
            result.dane3 = int(random.bounded(1 << 24));
            result.when = when;
            // bounded's upper limit is exclusive, so values run from -200 to 1999.
            result.value = int16_t(random.bounded(-200, 2000));
            object.results.append(result);
            // Steps are twice 30 to 43 199 seconds, so times stay even and results lie 60 s to 86
            // 398 s apart.
            when = when.addSecs(2 * qint64(random.bounded(30, 43200)));
        }
        data.objects.append(object);
    }
    return data;
}

bool SimData::load(const QString &path, SimData *data, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    // Cleared up front, so a load that fails part way leaves the objects read before the bad line.
    data->objects.clear();
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto bad = [&](const QString &why) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(why);
            return false;
        };
        // Runs of spaces collapse, so a name is rejoined with single spaces; the trimmed line is
        // not empty, so first() always has a word.
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.first() == QLatin1String("object")) {
            bool ok = false;
            const int index = words.value(1).toInt(&ok);
            // Unlike generate, index 0 is accepted here.
            if (!ok || index < 0 || index > 255 || words.size() < 3)
                return bad(QStringLiteral("expected: object <index 0-255> <name>"));
            SimObject object;
            object.index = uint8_t(index);
            object.name = words.mid(2).join(QLatin1Char(' '));
            data->objects.append(object);
        } else if (words.first() == QLatin1String("result")) {
            bool numberOk = false;
            bool valueOk = false;
            const int number = words.value(1).toInt(&numberOk);
            const int value = words.value(4).toInt(&valueOk);
            const QDateTime when = QDateTime::fromString(words.value(2) + QLatin1Char(' ') + words.value(3),
                                                         QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // The number must fit 24 bits and the value a signed 16-bit field.
            if (words.size() != 5 || !numberOk || number < 0 || number >= (1 << 24) || !valueOk ||
                value < -32768 || value > 32767 || !when.isValid() || when.date().year() < 1999 ||
                when.date().year() > 2126)
                return bad(QStringLiteral("expected: result <number> <yyyy-MM-dd> <HH:mm:ss> <value>"));
            if (data->objects.isEmpty())
                return bad(QStringLiteral("result before the first object"));
            // The parsed time's fields are rebuilt as UTC, so the file's clock times are taken as
            // UTC.
            data->objects.last().results.append(
                {number, QDateTime(when.date(), when.time(), Qt::UTC), int16_t(value)});
        } else {
            return bad(QStringLiteral("unknown item \"%1\"").arg(words.first()));
        }
    }
    return true;
}
