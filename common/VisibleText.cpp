#include "VisibleText.h"

namespace VisibleText {

QString of(const QString &text) {
    QString shown = text;
    for (QChar &c : shown) {
        const char16_t code = c.unicode();
        if (code < 0x20)
            c = QChar(char16_t(0x2400 + code)); // the Control Pictures block: U+2400..U+241F
        else if (code == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (code >= 0x80 && code < 0xA0)
            c = QChar(char16_t(0xFFFD)); // C1 controls have no pictures of their own
    }
    return shown;
}

} // namespace VisibleText
