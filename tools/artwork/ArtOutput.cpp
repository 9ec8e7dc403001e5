/*
 * Writes each finished image under one of two folders, the images folder or the program folder.
 * The image's size is checked before writing, and each written path is recorded in order for
 * written(). canvas and prepare give callers a filled ARGB image and a painter with antialiasing
 * and smooth scaling turned on.
 */
#include "ArtOutput.h"

#include <QFileInfo>
#include <QPainter>
#include <stdexcept>

ArtOutput::ArtOutput(const QString &imagesDir, const QString &programDir)
    : images(imagesDir)
    , program(programDir) {}

QImage ArtOutput::canvas(QSize size, const QColor &fill) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void ArtOutput::prepare(QPainter &painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void ArtOutput::png(const QString &relativePath, const QImage &image, QSize expected) {
    save(images, relativePath, image, expected, "PNG", -1);
}

void ArtOutput::jpeg(const QString &relativePath, const QImage &image, QSize expected) {
    // JPEG holds no alpha, so the image is converted to 32-bit RGB first and written at quality
    // 92; PNG passes -1, the writer's default.
    save(images, relativePath, image.convertToFormat(QImage::Format_RGB32), expected, "JPEG", 92);
}

void ArtOutput::programJpeg(const QString &fileName, const QImage &image, QSize expected) {
    save(program, fileName, image.convertToFormat(QImage::Format_RGB32), expected, "JPEG", 92);
}

void ArtOutput::save(const QDir &base, const QString &relativePath, const QImage &image, QSize expected,
                     const char *format, int quality) {
    // A mismatch throws before anything is written, with a message such as "banners/x.jpg: drawn
    // 770x268, expected 770x270".
    if (image.size() != expected)
        throw std::runtime_error(QStringLiteral("%1: drawn %2x%3, expected %4x%5")
                                     .arg(relativePath)
                                     .arg(image.width())
                                     .arg(image.height())
                                     .arg(expected.width())
                                     .arg(expected.height())
                                     .toStdString());
    const QString path = base.filePath(relativePath);
    // Missing parent folders of the relative path are created first.
    base.mkpath(QFileInfo(path).path());
    if (!image.save(path, format, quality))
        throw std::runtime_error(("cannot write " + path).toStdString());
    // Only a successful write reaches this point, so only written files are recorded.
    files << path;
}
