#pragma once

#include <QString>

// Length rules for the texts the editor writes into the OPIS and REZC columns.
namespace TextLimits {

// Typing stops once the box holds more than this many characters (line breaks counting two).
constexpr int typingLimit = 245;

// The length the typing limit is measured in: characters, each line break counting two.
int typedLength(const QString &text);

// `text` cut to at most `width` characters as the database counts them (whole Unicode
// characters, so a character outside the basic plane is never split).
QString cutToWidth(const QString &text, int width);

} // namespace TextLimits
