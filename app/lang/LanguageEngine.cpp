/*
 * Holds the languages read from *.lng files behind the built-in English at position 0, along with
 * the current position and the registered windows. A switch retranslates every live window through
 * WindowTexts and then emits languageChanged.
 */
#include "LanguageEngine.h"

#include "LanguageFile.h"
#include "WindowTexts.h"

#include <QDir>
#include <QWidget>

#include <iterator>
#include <utility>

namespace {

// The English lexicon, item by number.
const char *const designLexicon[] = {
    "Microsoft Office Excel not installed",
    "Open Office Calc  not installed",
    "KX detector",
    "KM detector",
    "KR meter",
};

const QString lexiconSection = QStringLiteral("Lexicon");

} // namespace

LanguageEngine::LanguageEngine(const QString &programFolder, QObject *parent)
    : QObject(parent) {
    const QDir folder(programFolder);
    // Only readable files are read, in name order. A file that LanguageFile rejects takes no
    // position: with a.lng and c.lng valid and b.lng invalid, positions 1 and 2 are a and c.
    const QStringList names =
        folder.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names) {
        if (std::optional<LanguageFile> file = LanguageFile::read(folder.filePath(name)))
            files_.append(std::move(*file));
    }
}

LanguageEngine::~LanguageEngine() = default;

int LanguageEngine::languageCount() const {
    // Plus one for the built-in English.
    return int(files_.size()) + 1;
}

QString LanguageEngine::languageName(int position) const {
    if (position == 0)
        return QString::fromLatin1(DesignName);
    if (position > 0 && position < languageCount())
        return files_.at(position - 1).name();
    return {};
}

QString LanguageEngine::isoCode(int position) const {
    if (position == 0)
        return QString::fromLatin1(DesignIsoCode);
    if (position > 0 && position < languageCount())
        return files_.at(position - 1).isoCode();
    return {};
}

void LanguageEngine::setCurrentLanguage(int position) {
    if (position < 0 || position >= languageCount())
        position = 0;
    // Choosing the current language again does nothing and emits nothing.
    if (position == current_)
        return;
    current_ = position;
    // Windows destroyed since registration leave a null QPointer and are dropped here.
    windows_.removeIf([](const Window &w) { return w.widget.isNull(); });
    for (const Window &window : std::as_const(windows_))
        translate(window);
    emit languageChanged();
}

void LanguageEngine::registerWindow(QWidget *window, const QString &section) {
    windows_.append(Window{window, section});
    // Translated at once, so a window registered while another language is current shows that
    // language immediately.
    translate(windows_.last());
}

QString LanguageEngine::text(const QString &section, const QString &key, const QString &englishText) const {
    // An empty value counts as not translated.
    const LanguageFile *file = currentFile();
    const QString translated = file ? file->value(section, key).value_or(QString()) : QString();
    return translated.isEmpty() ? englishText : translated;
}

QString LanguageEngine::lexicon(int item) const {
    const bool designed = item >= 0 && item < int(std::size(designLexicon));
    // A number outside the built-in table has no English. So lexicon(2) gives "KX detector" in
    // English, while lexicon(9) without a file value gives empty text.
    const QString english = designed ? QString::fromUtf8(designLexicon[item]) : QString();
    return text(lexiconSection, QString::number(item), english);
}

const LanguageFile *LanguageEngine::currentFile() const {
    // Position 0 is English and has no file; position n reads files_[n-1].
    return current_ > 0 ? &files_.at(current_ - 1) : nullptr;
}

void LanguageEngine::translate(const Window &window) const {
    if (!window.widget)
        return;
    // Even in English every text is set, so a switch back restores the design texts.
    WindowTexts::apply(window.widget, [this, &window](const QString &key, const QString &design) {
        return text(window.section, key, design);
    });
}
