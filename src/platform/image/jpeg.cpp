/*
 * Encodes and decodes JPEG through libjpeg-turbo, and loads and saves the program's picture files,
 * choosing the codec by the name's extension. A save is encoded whole in memory first, then handed
 * to FileWrite::replace, so a failed save leaves the old file. Every failure comes out as an
 * ImageError that carries a message for the user.
 */
#include "platform/image/jpeg.h"
#include "platform/filewrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <turbojpeg.h>

namespace {

// Frees the codec handle on every way out.
struct TjHandle {
    // Null when the codec could not start; the destructor then has nothing to free.
    tjhandle h;
    explicit TjHandle(tjhandle handle) : h(handle) {}
    ~TjHandle()
    {
        if (h)
            tjDestroy(h);
    }
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
};

// Only the part after the last dot counts: "a.JPG" is JPEG, "a.jpg.bak" is not.
bool isJpegName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

} // namespace

QByteArray Jpeg::encode(const QImage& image, int quality)
{
    if (image.isNull())
        throw ImageError(QStringLiteral("没有可保存的图片"));
    // RGB888 rows, with transparent parts laid on white as a viewer shows them.
    QImage rgb;
    if (image.hasAlphaChannel()) {
        // Premultiplied values already hold r*a/255, so adding 255-a lays the pixel over white
        // with no multiply: half-transparent red (a=128, r=128) becomes (255, 127, 127).
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < src.height(); ++y) {
            auto* d = reinterpret_cast<QRgb*>(flat.scanLine(y));
            const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = 0; x < src.width(); ++x) {
                const int a = qAlpha(s[x]);
                d[x] = qRgb(qRed(s[x]) + (255 - a), qGreen(s[x]) + (255 - a), qBlue(s[x]) + (255 - a));
            }
        }
        // RGB888 matches TJPF_RGB; its rows may be padded, which is why bytesPerLine is passed as
        // the pitch.
        rgb = flat.convertToFormat(QImage::Format_RGB888);
    } else {
        rgb = image.convertToFormat(QImage::Format_RGB888);
    }

    TjHandle tj(tjInitCompress());
    if (!tj.h)
        throw ImageError(QStringLiteral("JPEG 编码器无法启动"));
    // A null buffer and a zero size make tjCompress2 allocate the output itself, and tjFree must
    // release it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int rc = tjCompress2(tj.h, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(),
                               TJPF_RGB, &out, &size, TJSAMP_420, qBound(1, quality, 100), TJFLAG_ACCURATEDCT);
    if (rc != 0) {
        // The error text is taken from the handle before anything else is done with it.
        const QString why = QString::fromLocal8Bit(tjGetErrorStr2(tj.h));
        tjFree(out);
        throw ImageError(QStringLiteral("JPEG 编码失败：") + why);
    }
    // The bytes are copied out so that the codec's buffer can be freed at once.
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    return bytes;
}

QImage Jpeg::decode(const QByteArray& bytes)
{
    TjHandle tj(tjInitDecompress());
    if (!tj.h)
        throw ImageError(QStringLiteral("JPEG 解码器无法启动"));
    auto* src = reinterpret_cast<const unsigned char*>(bytes.constData());
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    // Empty bytes are refused before the header is read, and so is a header that gives no positive
    // size.
    if (bytes.isEmpty()
        || tjDecompressHeader3(tj.h, src, static_cast<unsigned long>(bytes.size()), &width, &height, &subsamp, &colorspace) != 0
        || width <= 0 || height <= 0)
        throw ImageError(QStringLiteral("不是有效的 JPEG 图片"));
    // QImage is null when the pixels cannot be allocated.
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull())
        throw ImageError(QStringLiteral("图片太大，内存不足"));
    // Format_RGB32 is 0xffRRGGBB in memory order B,G,R,X on little endian.
    const int rc = tjDecompress2(tj.h, src, static_cast<unsigned long>(bytes.size()), img.bits(), width,
                                 int(img.bytesPerLine()), height, TJPF_BGRX, TJFLAG_ACCURATEDCT);
    // A warning (e.g. a truncated tail) still leaves a usable picture.
    if (rc != 0 && tjGetErrorCode(tj.h) != TJERR_WARNING)
        throw ImageError(QStringLiteral("JPEG 解码失败：") + QString::fromLocal8Bit(tjGetErrorStr2(tj.h)));
    // The padding byte is undefined; make every pixel opaque.
    for (int y = 0; y < height; ++y) {
        // Sets the alpha byte of each decoded pixel to 255.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] |= 0xff000000u;
    }
    return img;
}

// A JPEG decode error is rethrown as a message that names the file. Other formats try the
// upper-case extension as Qt's format name first, then Qt's own detection.
QImage LoadPictureFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ImageError(QStringLiteral("无法打开图片文件：") + path);
    const QByteArray bytes = f.readAll();
    f.close();
    QImage img;
    if (isJpegName(path)) {
        try {
            img = Jpeg::decode(bytes);
        } catch (const ImageError&) {
            throw ImageError(QStringLiteral("图片文件无法读取：") + path);
        }
    } else {
        img = QImage::fromData(bytes, QFileInfo(path).suffix().toUpper().toLatin1().constData());
        if (img.isNull())
            img = QImage::fromData(bytes);  // a file whose name does not match its content
        if (img.isNull())
            throw ImageError(QStringLiteral("图片文件无法读取：") + path);
    }
    return img;
}

// Nothing touches the disk until the encoded bytes are complete.
void SavePictureFile(const QImage& image, const QString& path, int jpegQuality)
{
    if (image.isNull())
        throw ImageError(QStringLiteral("没有可保存的图片"));
    QByteArray bytes;
    if (isJpegName(path)) {
        bytes = Jpeg::encode(image, jpegQuality);
    } else {
        QImage out = image;
        const QString suffix = QFileInfo(path).suffix().toUpper();
        // For BMP, alpha is dropped by a plain format conversion, not laid on white as in encode.
        if (suffix == QLatin1String("BMP") && out.hasAlphaChannel())
            out = out.convertToFormat(QImage::Format_RGB32);
        QByteArray encoded;
        {
            QBuffer buf(&encoded);
            buf.open(QIODevice::WriteOnly);
            // False for an extension Qt has no writer for, among other failures.
            if (!out.save(&buf, suffix.toLatin1().constData()))
                throw ImageError(QStringLiteral("图片无法保存为此格式：") + path);
        }
        bytes = encoded;
    }
    try {
        // A failed replace keeps the old file; its reason and file name go into the ImageError.
        FileWrite::replace(path, bytes);
    } catch (const FileWrite::Error& e) {
        throw ImageError(QStringLiteral("图片文件没有写成！\n") + e.message());
    }
}
