#include "QueryTexts.h"

namespace QueryTexts {

QString objectList(const QString &order) {
    const QString base = QStringLiteral(" select * from OBIEKTY where IDDEV = :IDdev");
    return order.isEmpty() ? base : base + QStringLiteral(" order by ") + order;
}

QString resultList(const QString &order) {
    const QString base = QStringLiteral("select * from WYNIKI where IDOB = :IDobj");
    return order.isEmpty() ? base : base + QStringLiteral(" order by ") + order;
}

QString markedObjects() {
    return QStringLiteral("select * from OBIEKTY \n"
                          "where IDDEV = :IDdev and REZI2 = 1\n"
                          "order by REZI1, NAZWA_LONG");
}

QString markedResults() {
    return QStringLiteral("select * from WYNIKI \n"
                          "where IDOB = :IDobj and REZI1 = 1\n"
                          "order by DATACZAS");
}

} // namespace QueryTexts
