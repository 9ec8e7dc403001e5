#pragma once

#include <QTranslator>

class LanguageEngine;

// Serves the texts that code passes through tr() from the current language file: the section is
// the tr() context (the class name) and the key the English text without its surrounding blanks
// ("Print...", "of %1"). A text the file lacks is left to the next translator, and so stays English.
class LanguageFileTranslator : public QTranslator {
    Q_OBJECT
public:
    explicit LanguageFileTranslator(const LanguageEngine &engine, QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    const LanguageEngine &engine_;
};
