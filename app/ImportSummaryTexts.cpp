/*
 * Builds the summary texts through the language engine. Each text is looked up by key in the
 * TImportSummaryForm section, with its English wording passed along, and its placeholders are then
 * filled with the summary's numbers.
 */
#include "ImportSummaryTexts.h"

#include "LanguageEngine.h"

namespace {

QString text(const LanguageEngine &language, const char *key, const char *english) {
    return language.text(QString::fromLatin1(ImportSummaryTexts::section), QString::fromLatin1(key),
                         QString::fromUtf8(english));
}

QString twoDigits(qint64 value) {
    // Pads with zeros to two digits, so 5 becomes 05; larger values keep all their digits.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString ImportSummaryTexts::outcome(ImportSummary::Outcome outcome, const LanguageEngine &language) {
    switch (outcome) {
    case ImportSummary::Outcome::Complete:
        return text(language, "outcomeComplete", "Import complete");
    case ImportSummary::Outcome::ListUnusable:
        return text(language, "outcomeListUnusable", "Import error: the list of animals could not be read");
    case ImportSummary::Outcome::ConnectionLost:
        return text(language, "outcomeConnectionLost", "Broken off: the device stopped answering");
    case ImportSummary::Outcome::Stopped:
        return text(language, "outcomeStopped", "Stopped before the end");
    case ImportSummary::Outcome::Failed:
        return text(language, "outcomeFailed", "Broken off by an error");
    }
    // Reached only for a value outside the listed outcomes, which gives an empty text.
    return {};
}

QString ImportSummaryTexts::duration(qint64 milliseconds, const LanguageEngine &language) {
    // Rounds to the nearest second: 59499 ms gives 59 s, while 59500 ms gives 60 s and so takes
    // the minutes form, 1 min 00 s.
    const qint64 seconds = (milliseconds + 500) / 1000;
    if (seconds < 60)
        return text(language, "durationSeconds", "%1 s").arg(seconds);
    if (seconds < 3600)
        return text(language, "durationMinutes", "%1 min %2 s")
            .arg(QString::number(seconds / 60), twoDigits(seconds % 60));
    // From an hour on, the seconds are dropped: 3725 s gives 3725 / 3600 = 1 and 125 / 60 = 2, so
    // 1 h 02 min, with the 5 s left unshown.
    return text(language, "durationHours", "%1 h %2 min")
        .arg(QString::number(seconds / 3600), twoDigits((seconds % 3600) / 60));
}

QString ImportSummaryTexts::device(const ImportSummary &summary, const LanguageEngine &language) {
    // Serial number and firmware are byte arrays and are read as Latin-1.
    return text(language, "deviceValue", "SN %1, FV %2")
        .arg(QString::fromLatin1(summary.serialNumber), QString::fromLatin1(summary.firmware));
}

QString ImportSummaryTexts::objects(const ImportSummary &summary, const LanguageEngine &language) {
    // The multi-argument arg fills %1 to %3 in one pass, so a number in the text can never be read
    // as a placeholder.
    return text(language, "objectsValue", "%1 (%2 new, %3 already known)")
        .arg(QString::number(summary.objectsRead), QString::number(summary.objectsNew),
             QString::number(summary.objectsKnown));
}

QString ImportSummaryTexts::results(const ImportSummary &summary, const LanguageEngine &language) {
    return text(language, "resultsValue", "%1 (%2 new, %3 already stored)")
        .arg(QString::number(summary.resultsRead), QString::number(summary.resultsNew),
             QString::number(summary.resultsKnown));
}
