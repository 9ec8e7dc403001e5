#pragma once

#include <QString>

class LangFlagsCombo;
class LanguageEngine;

// The language index that chooses language-specific pictures, templates and links:
// 0 English, 1 Polish, 2 German, 3 French, 4 Spanish, 5 Russian.
enum LanguageIndex { LangEnglish = 0, LangPolish, LangGerman, LangFrench, LangSpanish, LangRussian };

// The index of an ISO code; 0 for a code other than the six, and for empty text.
int languageIndexOfIso(const QString &isoCode);

// Inside a class with a GetActLangNbr member of its own, call these as ::GetActLangNbr.
// The index of the language at an item position of the language selector (−1 when nothing
// is selected), asked of the engine's language list.
int GetActLangNbr(int itemIndex, const LanguageEngine &engine);
int GetActLangNbr(const LangFlagsCombo &combo);
