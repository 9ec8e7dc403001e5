#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;

// Where the pictures go and how they are written: PNG for icons and anything with transparency,
// JPEG for the photographs-like banners and scenes. Every picture is checked against the size
// the program lays it out at before it is written.
class ArtOutput {
public:
    ArtOutput(const QString &imagesDir, const QString &programDir);

    void png(const QString &relativePath, const QImage &image, QSize expected);
    void jpeg(const QString &relativePath, const QImage &image, QSize expected);
    void programJpeg(const QString &fileName, const QImage &image, QSize expected);

    static QImage canvas(QSize size, const QColor &fill = Qt::transparent);
    static void prepare(QPainter &painter);

    const QStringList &written() const { return files; }

private:
    void save(const QDir &base, const QString &relativePath, const QImage &image, QSize expected,
              const char *format, int quality);

    QDir images;
    QDir program;
    QStringList files;
};
