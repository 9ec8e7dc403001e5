#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// One language file read into memory: its name, ISO code and the texts of its sections.
// The format is described at the top of LanguageEngine.h.
class LanguageFile {
public:
    static constexpr const char *Signature = "LANGUAGE_FILE";
    static constexpr qint64 MaximumSize = 4 * 1024 * 1024;

    // Reads every sound line of the file; a broken line is skipped on its own. Returns nothing
    // when the file cannot be opened, is too large, lacks the signature, or does not name its
    // language and ISO code.
    static std::optional<LanguageFile> read(const QString &path);
    static std::optional<LanguageFile> parse(const QByteArray &bytes);

    const QString &name() const { return name_; }
    const QString &isoCode() const { return isoCode_; }

    // The value of a key in a section, or nothing when the file does not hold it.
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Section names and the keys of one section, sorted.
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // How many broken lines were skipped.
    int skippedLines() const { return skippedLines_; }

private:
    QString name_;
    QString isoCode_;
    QHash<QString, QHash<QString, QString>> sections_;
    int skippedLines_ = 0;
};
