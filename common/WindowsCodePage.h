#pragma once

#include <QByteArray>
#include <QString>

// The single-byte Windows code pages the program writes and reads: 1250 (Central European, the
// device's names), 1251 (Cyrillic) and 1252 (Western). The text export is written in the code page
// of the program's language. Bytes a code page leaves undefined map to the control character of
// the same value, so they survive a round trip.
class WindowsCodePage {
public:
    enum class Id { Windows1250 = 1250, Windows1251 = 1251, Windows1252 = 1252 };

    static const WindowsCodePage &get(Id id);
    // Polish 1250, Russian 1251, English, German, French and Spanish 1252; the index is that of
    // the program's languages (0 English ... 5 Russian).
    static const WindowsCodePage &forLanguage(int languageIndex);

    Id id() const { return id_; }
    QString decode(const QByteArray &bytes) const;
    QString decode(const char *data, qsizetype size) const;
    // Characters the code page cannot hold become '?' (one per character, surrogate pairs included).
    QByteArray encode(const QString &text) const;
    void encodeAppend(const QString &text, QByteArray &out) const;

    WindowsCodePage(const WindowsCodePage &) = delete;
    WindowsCodePage &operator=(const WindowsCodePage &) = delete;

private:
    WindowsCodePage(Id id, const char16_t *upperHalf);

    Id id_;
    const char16_t *upperHalf_;
    QByteArray reverse_; // the byte of every UTF-16 code unit
};
