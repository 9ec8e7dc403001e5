/*
 * Parses a signed, INI-like UTF-8 language file line by line into a section-to-key-to-value table
 * and counts the lines it cannot use. The language's name and ISO code come from its Language
 * section, and a file lacking either is rejected.
 */
#include "LanguageFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {

const QString languageSection = QStringLiteral("Language");

// Decodes one line; nothing when it is not valid UTF-8 or holds control characters,
// which is how binary junk shows up in a text file.
std::optional<QString> decodeLine(QByteArray line) {
    // parse splits only on '\n', so lines from a file with CRLF endings lose their carriage return
    // here.
    if (line.endsWith('\r'))
        line.chop(1);
    // A fresh stateless decoder for each line keeps one bad line from affecting how the next is
    // decoded.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(line);
    if (decoder.hasError())
        return std::nullopt;
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
            return std::nullopt;
    }
    return text;
}

// "\n" in a value stands for a line break and "\\" for a backslash.
QString unescape(const QString &value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the end, or before any character other than n or a backslash, is kept
        // literally.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(i + 1);
            if (next == QLatin1Char('n')) {
                result += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                result += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace

std::optional<LanguageFile> LanguageFile::read(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumSize)
        return std::nullopt;
    // Reading one byte past the limit lets parse reject a file that grew after size() was checked.
    return parse(file.read(MaximumSize + 1));
}

std::optional<LanguageFile> LanguageFile::parse(const QByteArray &bytes) {
    if (bytes.size() > MaximumSize)
        return std::nullopt;
    QList<QByteArray> lines = bytes.split('\n');
    QByteArray first = lines.isEmpty() ? QByteArray() : lines.first();
    // When the first line starts with these three bytes, they are dropped before the signature is
    // compared.
    if (first.startsWith("\xEF\xBB\xBF"))
        first.remove(0, 3);
    if (first.trimmed() != Signature)
        return std::nullopt;

    LanguageFile file;
    QString section;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // A broken line costs only itself: the lines after it are still read.
        const std::optional<QString> decoded = decodeLine(lines.at(i));
        if (!decoded) {
            ++file.skippedLines_;
            continue;
        }
        const QString line = decoded->trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // "[]" is too short to be a section; it has no '=' either, so it counts as a skipped line.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() > 2) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The first '=' splits the line, so "a=b=c" gives key a and value b=c; "=x" has no key and
        // is skipped.
        const QString key = equals > 0 ? line.left(equals).trimmed() : QString();
        if (key.isEmpty() || section.isEmpty()) {
            ++file.skippedLines_;
            continue;
        }
        // Trimming comes before unescaping, so an escaped line break at either end survives. A
        // repeated key keeps its last value.
        file.sections_[section].insert(key, unescape(line.mid(equals + 1).trimmed()));
    }

    file.name_ = file.value(languageSection, QStringLiteral("Name")).value_or(QString());
    file.isoCode_ = file.value(languageSection, QStringLiteral("ISO")).value_or(QString());
    if (file.name_.isEmpty() || file.isoCode_.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> LanguageFile::value(const QString &section, const QString &key) const {
    const auto s = sections_.constFind(section);
    if (s == sections_.constEnd())
        return std::nullopt;
    const auto v = s->constFind(key);
    if (v == s->constEnd())
        return std::nullopt;
    return *v;
}

QStringList LanguageFile::sections() const {
    QStringList names = sections_.keys();
    // QHash order is arbitrary, so the names are sorted to give a stable order.
    names.sort();
    return names;
}

QStringList LanguageFile::keys(const QString &section) const {
    QStringList names = sections_.value(section).keys();
    names.sort();
    return names;
}
