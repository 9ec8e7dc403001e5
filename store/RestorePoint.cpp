/*
 * Writes a restore point's description as indented JSON and reads it back, and derives the
 * description's file name from the copy's name. Reading rejects any text that does not match this
 * writer's format number, reason names and value ranges, so such copies can be treated as
 * unreadable.
 */
#include "RestorePoint.h"

#include "DatabaseFileCopy.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int formatVersion = 1;

// The switch covers every Reason. The final return only gives a value for a number outside the
// enum.
const char *reasonName(RestorePoint::Reason reason) {
    switch (reason) {
    case RestorePoint::Reason::Import:
        return "import";
    case RestorePoint::Reason::Manual:
        return "manual";
    case RestorePoint::Reason::BeforeRestore:
        return "before-restore";
    }
    return "manual";
}

// This is the inverse of reasonName: it returns the reason whose name matches exactly, and any
// other text gives nothing.
std::optional<RestorePoint::Reason> reasonOf(const QString &name) {
    for (auto reason :
         {RestorePoint::Reason::Import, RestorePoint::Reason::Manual, RestorePoint::Reason::BeforeRestore})
        if (name == QLatin1String(reasonName(reason)))
            return reason;
    return std::nullopt;
}

} // namespace

QString RestorePoint::descriptionFile() const {
    return descriptionFileOf(file);
}

// Only a trailing ".fb" is dropped, so "a-1.fb" gives "a-1.json" while "a-1.bak" gives
// "a-1.bak.json".
QString RestorePoint::descriptionFileOf(const QString &copyFile) {
    QString base = copyFile;
    if (base.endsWith(QLatin1String(".fb")))
        base.chop(3);
    return base + QStringLiteral(".json");
}

QByteArray RestorePoint::toJson() const {
    QJsonObject o;
    o["format"] = formatVersion;
    // The time is kept as a time with a fixed UTC offset, so the text carries that offset and
    // reads back as the same instant.
    o["created"] = created.toOffsetFromUtc(created.offsetFromUtc()).toString(Qt::ISODateWithMs);
    o["reason"] = reasonName(reason);
    if (!device.isEmpty())
        o["device"] = device;
    if (restoredPoint.isValid())
        o["restoredPoint"] = restoredPoint.toString(Qt::ISODateWithMs);
    o["animals"] = animals;
    o["results"] = results;
    o["size"] = size;
    o[QString::fromLatin1(DatabaseFileCopy::checksumName())] = QString::fromLatin1(checksum);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<RestorePoint> RestorePoint::fromJson(const QByteArray &json, const QString &copyFile) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const auto reason = reasonOf(o["reason"].toString());
    RestorePoint point;
    point.file = copyFile;
    point.created = QDateTime::fromString(o["created"].toString(), Qt::ISODateWithMs);
    point.device = o["device"].toString();
    point.restoredPoint = QDateTime::fromString(o["restoredPoint"].toString(), Qt::ISODateWithMs);
    // A missing number reads as -1, so the range check below rejects it.
    point.animals = o["animals"].toInteger(-1);
    point.results = o["results"].toInteger(-1);
    point.size = o["size"].toInteger(-1);
    point.checksum = o[QString::fromLatin1(DatabaseFileCopy::checksumName())].toString().toLatin1();
    // A point passes only with format 1, a known reason, a valid time, non-negative counts, a
    // positive size and a checksum of exactly 64 characters.
    if (o["format"].toInt() != formatVersion || !reason || !point.created.isValid() || point.animals < 0 ||
        point.results < 0 || point.size <= 0 || point.checksum.size() != 64)
        return std::nullopt;
    point.reason = *reason;
    return point;
}
