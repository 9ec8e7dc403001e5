#include "QueryTexts.h"

namespace QueryTexts {

namespace {
const QString objectMarked = QStringLiteral("REZI2 > 0");
const QString resultMarked = QStringLiteral("REZI1 > 0");
} // namespace

QString objectList(const QString &order) {
    const QString base = QStringLiteral(" select * from OBIEKTY where IDDEV = :IDdev");
    return order.isEmpty() ? base : base + QStringLiteral(" order by ") + order;
}

QString resultList(const QString &order) {
    const QString base = QStringLiteral("select * from WYNIKI where IDOB = :IDobj");
    return order.isEmpty() ? base : base + QStringLiteral(" order by ") + order;
}

QString object() {
    return QStringLiteral("select * from OBIEKTY where IDOB = :IDobj");
}

QString markedObjects(const QString &columns, const QString &tieOrder) {
    const QString ties = tieOrder.trimmed().isEmpty() ? QString() : tieOrder.trimmed() + QStringLiteral(", ");
    return QStringLiteral("select %1 from OBIEKTY\n"
                          "where IDDEV = :IDdev and %2\n"
                          "order by REZI1, NAZWA_LONG, %3IDOB")
        .arg(columns, objectMarked, ties);
}

QString markedResults(const QString &columns) {
    // Ordered by IDOB first, which the condition holds fixed, so the engine reads along the index
    // on (IDOB, DATACZAS) whatever its statistics say; by DATACZAS alone it may choose to walk the
    // index on the time of every result in the database.
    return QStringLiteral("select %1 from WYNIKI\n"
                          "where IDOB = :IDobj and %2\n"
                          "order by IDOB, DATACZAS")
        .arg(columns, resultMarked);
}

QString resultKeys(bool markedOnly) {
    return QStringLiteral("select IDWYN from WYNIKI where IDOB = :IDobj%1 order by IDWYN")
        .arg(markedOnly ? QStringLiteral(" and ") + resultMarked : QString());
}

} // namespace QueryTexts
