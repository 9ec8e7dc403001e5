#pragma once

// The program's localization engine.
//
// English is the design language: it is built in (ISO code "en", name "English") and is the
// first entry of the language list. Every other language comes from a language file "*.lng"
// in the program's folder; the files are listed after English in the order of their file
// names. A language file is UTF-8 text laid out like an INI file:
//
//     LANGUAGE_FILE                      <- signature, the first line
//     [Language]
//     Name=Polski                        <- shown in the language selector
//     ISO=pl
//     [TMainUniKXForm]                   <- one section per translated window, under a fixed name
//     Caption=...                        <- the window's own title
//     ButtonConnect.Caption=START        <- <objectName>.Caption: text, title or caption of a component
//     btnRaport.Hint=...                 <- <objectName>.Hint: its tooltip (which also names a
//                                           control without words, such as a picture button,
//                                           for screen readers)
//     JvDBUGTempObjects.AccessibleName=..<- <objectName>.AccessibleName: its name for screen readers
//     colNazwaDev=...                    <- a key without a dot: a text the window builds in code,
//                                           read with text(section, key, englishText)
//     [ReportPreview]                    <- a class's tr() texts, keyed by the English text
//     Print...=...                          without surrounding blanks (LanguageFileTranslator)
//     [Lexicon]
//     0=...                              <- numbered texts, read with lexicon(number)
//
// Values run to the end of the line, surrounding blanks removed (an empty value leaves the
// English text); "\n" stands for a line break and "\\" for a backslash. Lines starting with
// ";" or "#" are comments. A file without the signature, or one that does not name its
// language and ISO code, is ignored; a broken line (not UTF-8, binary junk, a line that is
// neither a section nor a key, a key before any section) is skipped and the rest still read.
//
// The complete list of keys with their English texts is app/lang/design-en.lng; every shipped
// language file must hold every key listed there (checked by a test). A component whose text
// is translated gets its keys there and in every file under resources/program/.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class LanguageFile;
class QWidget;

class LanguageEngine : public QObject {
    Q_OBJECT
public:
    static constexpr const char *DesignIsoCode = "en";
    static constexpr const char *DesignName = "English";

    // Reads every language file found in programFolder (the folder of the executable).
    explicit LanguageEngine(const QString &programFolder, QObject *parent = nullptr);
    ~LanguageEngine() override;

    int languageCount() const;
    // Name and ISO code of the language at a position of the list; empty text outside it.
    QString languageName(int position) const;
    QString isoCode(int position) const;

    int currentLanguage() const { return current_; }
    QString currentIsoCode() const { return isoCode(current_); }

    // Switches every registered window to the language at this position (English when the
    // position is outside the list) and emits languageChanged when the language changes.
    void setCurrentLanguage(int position);

    // The window's texts are translated from the section of that name now and on every
    // change of language. The window's current texts are taken as its English design texts,
    // so register a window once its widgets exist and before code puts data into labels
    // (a label blank at registration is never touched).
    void registerWindow(QWidget *window, const QString &section);

    // A text that code builds: the current language's value of the key, else englishText.
    QString text(const QString &section, const QString &key, const QString &englishText) const;

    // Numbered text in the current language, English when the language lacks it, empty
    // text for a number that no language defines.
    QString lexicon(int item) const;

signals:
    void languageChanged();

private:
    struct Window {
        QPointer<QWidget> widget;
        QString section;
    };

    const LanguageFile *currentFile() const;
    void translate(const Window &window) const;

    QList<LanguageFile> files_;
    QList<Window> windows_;
    int current_ = 0;
};
