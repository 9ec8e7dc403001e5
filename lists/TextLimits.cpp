/*
 * Measures and cuts text in whole Unicode characters, a surrogate pair counting as one;
 * typedLength adds each line break a second time.
 */
#include "TextLimits.h"

namespace TextLimits {

namespace {
int characterCount(const QString &text) {
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is one character; skipping the low half counts
        // the pair once.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}
} // namespace

int typedLength(const QString &text) {
    return characterCount(text) + int(text.count(QLatin1Char('\n')));
}

QString cutToWidth(const QString &text, int width) {
    int characters = 0;
    for (int i = 0; i < text.size(); ++i) {
        // Checked before stepping over a pair, so the cut falls before or after it, never between;
        // width 0 gives an empty string.
        if (characters == width)
            return text.left(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++characters;
    }
    return text;
}

} // namespace TextLimits
