#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <stdexcept>

// JPEG through libjpeg-turbo, and the picture files of the program by the
// extension of their name.

// A picture that cannot be read or written. The message is meant for the
// user; the application's default error box shows it.
class ImageError : public std::runtime_error {
public:
    explicit ImageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

namespace Jpeg {

constexpr int DefaultQuality = 95;

// Encodes a picture (any format; transparency is dropped onto white) as
// baseline JPEG with 4:2:0 colour. Throws ImageError for a null picture.
QByteArray encode(const QImage& image, int quality = DefaultQuality);
// Decodes JPEG bytes into an RGB32 picture. Throws ImageError on bytes that
// are not a readable JPEG.
QImage decode(const QByteArray& bytes);

} // namespace Jpeg

// Loads a picture file: ".jpg"/".jpeg" (any letter case) through the JPEG
// codec, other formats (.bmp, .png) through Qt. Throws ImageError naming the
// file when it is missing or unreadable.
QImage LoadPictureFile(const QString& path);
// Saves a picture, JPEG or bitmap etc. by the extension, replacing the file
// (the program's own working pictures) through FileWrite: a failed save
// leaves the old file and throws ImageError with the reason and the file.
void SavePictureFile(const QImage& image, const QString& path, int jpegQuality = Jpeg::DefaultQuality);
