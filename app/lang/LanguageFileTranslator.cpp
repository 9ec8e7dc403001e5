/*
 * Answers Qt's tr() lookups from the language engine. The tr() context and the trimmed English
 * text pick the entry. The blanks that surrounded the English text are put back around the
 * translation.
 */
#include "LanguageFileTranslator.h"

#include "LanguageEngine.h"

LanguageFileTranslator::LanguageFileTranslator(const LanguageEngine &engine, QObject *parent)
    : QTranslator(parent)
    , engine_(engine) {}

QString LanguageFileTranslator::translate(const char *context, const char *sourceText, const char *,
                                          int) const {
    if (!context || !sourceText)
        return {};
    const QString source = QString::fromUtf8(sourceText);
    const QString key = source.trimmed();
    if (key.isEmpty())
        return {};
    const QString translated = engine_.text(QString::fromUtf8(context), key, QString());
    if (translated.isEmpty())
        return {};
    // The blanks around the English text belong to the layout, not to the words.
    const qsizetype leading = source.indexOf(key);
    // indexOf finds where the trimmed key starts, because only blanks were cut from the source.
    // For example, "  of %1 " gives leading 2, so the translation keeps two blanks before it and
    // one after.
    return source.left(leading) + translated + source.mid(leading + key.size());
}
