#pragma once

#include <QString>
#include <functional>

// Messages of the data layer that a person reads: the program's language engine translates them
// (section "Database" of the language files) once it has set a translator; until then, and in
// tests, the English text is used.
namespace StoreTexts {

using Translator = std::function<QString(const QString &key, const QString &english)>;

void setTranslator(Translator translator);
QString text(const char *key, const char *english);

} // namespace StoreTexts
