/*
 * Installs the language-file translator once for the object's lifetime. It also keeps a single Qt
 * translator for the engine's current language, which follow() replaces on each languageChanged.
 */
#include "ApplicationTranslators.h"

#include "LanguageEngine.h"
#include "LanguageFileTranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

ApplicationTranslators::ApplicationTranslators(const LanguageEngine &engine, QString qtTranslationsFolder,
                                               QObject *parent)
    : QObject(parent)
    , engine_(engine)
    , qtFolder_(qtTranslationsFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                               : std::move(qtTranslationsFolder)) {
    fileTranslator_ = new LanguageFileTranslator(engine_, this);
    QCoreApplication::installTranslator(fileTranslator_);
    connect(&engine_, &LanguageEngine::languageChanged, this, &ApplicationTranslators::follow);
    follow();
}

ApplicationTranslators::~ApplicationTranslators() {
    // The file translator goes first: removing a translator makes Qt translate its own texts
    // again, and the engine it reads may already be half destroyed when this object is its child.
    QCoreApplication::removeTranslator(fileTranslator_);
    removeQtTranslator();
}

void ApplicationTranslators::follow() {
    // At most one Qt translator is installed: the previous one is removed before a new one is
    // loaded.
    removeQtTranslator();
    const QString iso = engine_.currentIsoCode();
    // English, or an empty code, needs no Qt translator.
    if (iso.isEmpty() || iso == QLatin1String(LanguageEngine::DesignIsoCode))
        return;
    auto *translator = new QTranslator(this);
    // For ISO "pl" this looks for qtbase_pl in qtFolder_. When that file is absent, Qt's texts
    // stay untranslated and qtTextsLoaded() is false.
    if (!translator->load(QStringLiteral("qtbase_") + iso, qtFolder_)) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    qtTranslator_ = translator;
}

void ApplicationTranslators::removeQtTranslator() {
    if (!qtTranslator_)
        return;
    QCoreApplication::removeTranslator(qtTranslator_);
    // Removed before it is deleted, so the application never holds a deleted translator.
    delete qtTranslator_;
    qtTranslator_ = nullptr;
}
