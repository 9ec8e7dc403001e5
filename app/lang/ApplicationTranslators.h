#pragma once

#include <QObject>

class LanguageEngine;
class LanguageFileTranslator;
class QTranslator;

// Keeps the application's translators in step with the chosen language: Qt's own texts (file and
// print dialogs, standard buttons, context menus of text fields) from Qt's translation files, and
// the program's tr() texts from the language file. English needs neither.
class ApplicationTranslators : public QObject {
    Q_OBJECT
public:
    // `qtTranslationsFolder` empty: the folder Qt was built with (Debian: qt6-translations-l10n).
    explicit ApplicationTranslators(const LanguageEngine &engine, QString qtTranslationsFolder = {},
                                    QObject *parent = nullptr);
    ~ApplicationTranslators() override;

    // Installs the translators of the engine's current language; called on every change.
    void follow();
    // True when Qt's own texts are translated into the current language.
    bool qtTextsLoaded() const { return qtTranslator_ != nullptr; }

private:
    void removeQtTranslator();

    const LanguageEngine &engine_;
    QString qtFolder_;
    QTranslator *qtTranslator_ = nullptr;
    LanguageFileTranslator *fileTranslator_ = nullptr;
};
