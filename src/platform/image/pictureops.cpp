/*
 * Pixel operations, each of which takes a picture and returns a new one. workCopy brings any input
 * to 32-bit pixels with straight alpha. Operations that need statistics read the picture once
 * through forEachPixel, then rewrite it through mapPixels, which also reports progress. The HSL
 * helpers convert one pixel at a time for the lightness and saturation change.
 */
#include "platform/image/pictureops.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Rounds to nearest, then clamps: 255.6 gives 255 and -0.4 gives 0.
int clip(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

// A working copy with 32-bit pixels; the result goes back to a format
// without alpha when the source had none.
QImage workCopy(const QImage& image)
{
    // ARGB32 (not premultiplied) keeps the colour values apart from alpha, so an operation can
    // change them and pass alpha through untouched.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Runs `f` over every pixel row by row, telling progress about every tenth
// of the rows.
template <class F>
QImage mapPixels(const QImage& image, const PictureOps::Progress& progress, F f)
{
    QImage out = workCopy(image);
    const int h = out.height();
    // With 1000 rows, step is 100, giving reports at rows 99, 199, … 999 (10 %, 20 %, … 100 %);
    // with fewer than 10 rows, every row reports.
    const int step = std::max(1, h / 10);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = f(line[x]);
        if (progress && (y % step == step - 1 || y == h - 1))
            progress(int((y + 1) * 100LL / h));
    }
    return out;
}

// Visits every pixel once without changing it.
template <class F>
void forEachPixel(const QImage& image, F f)
{
    const QImage src = workCopy(image);
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            f(line[x]);
    }
}

double towards(double v, double amount)
{
    // With v=0.2, amount 0.5 gives 0.6 and amount -0.5 gives 0.1.
    return amount >= 0 ? v + (1.0 - v) * amount : v * (1.0 + amount);
}

struct Hsl {
    double h, s, l;  // h in 0..6 (sixths of the hue circle), s and l in 0..1
};

// Channels are 0..1. When the channels differ, l lies strictly between 0 and 1, so the saturation
// divisor is positive.
Hsl toHsl(double r, double g, double b)
{
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double l = (mx + mn) / 2.0;
    const double d = mx - mn;
    if (d <= 0)
        return {0, 0, l};
    const double s = d / (1.0 - std::abs(2.0 * l - 1.0));
    double h;
    if (mx == r)
        h = std::fmod((g - b) / d + 6.0, 6.0);
    else if (mx == g)
        h = (b - r) / d + 2.0;
    else
        h = (r - g) / d + 4.0;
    return {h, s, l};
}

void fromHsl(const Hsl& c, double& r, double& g, double& b)
{
    // chroma is the largest component minus the smallest, x is the middle one and m lifts all
    // three to the lightness.
    const double chroma = (1.0 - std::abs(2.0 * c.l - 1.0)) * c.s;
    const double x = chroma * (1.0 - std::abs(std::fmod(c.h, 2.0) - 1.0));
    const double m = c.l - chroma / 2.0;
    double r1 = 0, g1 = 0, b1 = 0;
    // The whole sixth picks the sector: h=5.5 falls to the default, where r gets chroma and b gets
    // x = chroma*(1-|1.5-1|) = chroma/2, which gives back r=1, b=0.5.
    switch (int(c.h) % 6) {
    case 0: r1 = chroma; g1 = x; break;
    case 1: r1 = x; g1 = chroma; break;
    case 2: g1 = chroma; b1 = x; break;
    case 3: g1 = x; b1 = chroma; break;
    case 4: r1 = x; b1 = chroma; break;
    default: r1 = chroma; b1 = x; break;
    }
    r = r1 + m;
    g = g1 + m;
    b = b1 + m;
}

} // namespace

QImage PictureOps::crop(const QImage& image, const QRect& region)
{
    // normalized() accepts a region given corner to corner in either order.
    const QRect r = region.normalized().intersected(image.rect());
    if (r.isEmpty())
        return {};
    return image.copy(r);
}

QImage PictureOps::whiteBalanceGrayWorld(const QImage& image, const Progress& progress)
{
    if (image.isNull())
        return {};
    // Sums are kept in double, so large pictures do not overflow.
    double sum[3] = {0, 0, 0};
    forEachPixel(image, [&](QRgb p) {
        sum[0] += qRed(p);
        sum[1] += qGreen(p);
        sum[2] += qBlue(p);
    });
    // v * commonMean / channelMean, as one division of exact products.
    const double total = sum[0] + sum[1] + sum[2];
    // The pixel count cancels out of the two means. With sums R=300, G=200, B=100 (total 600), red
    // is scaled by 2/3, green by 1 and blue by 2.
    auto scale = [&](int v, int c) { return sum[c] > 0 ? v * total / (3.0 * sum[c]) : double(v); };
    return mapPixels(image, progress, [&](QRgb p) {
        return qRgba(clip(scale(qRed(p), 0)), clip(scale(qGreen(p), 1)), clip(scale(qBlue(p), 2)), qAlpha(p));
    });
}

QImage PictureOps::whiteBalanceAutoWhite(const QImage& image, const Progress& progress)
{
    if (image.isNull())
        return {};
    std::array<std::array<qint64, 256>, 3> hist{};
    forEachPixel(image, [&](QRgb p) {
        ++hist[0][qRed(p)];
        ++hist[1][qGreen(p)];
        ++hist[2][qBlue(p)];
    });
    // Half a percent of the pixels, at least 1: a 640x480 picture gives 1536.
    const qint64 glare = std::max<qint64>(1, qint64(image.width()) * image.height() / 200);
    int white[3];
    for (int c = 0; c < 3; ++c) {
        // The highest value reached by at least `glare` pixels.
        int w = 255;
        // Counts pixels down from 255 until glare is reached. When it never is, w ends at 0, and
        // scale then leaves that channel as it is.
        for (qint64 seen = 0; w > 0; --w) {
            seen += hist[c][w];
            if (seen >= glare)
                break;
        }
        white[c] = w;
    }
    // A white point of 200 multiplies by 1.275; 255 leaves the channel unchanged.
    auto scale = [&](int v, int c) { return white[c] > 0 ? v * 255.0 / white[c] : double(v); };
    return mapPixels(image, progress, [&](QRgb p) {
        return qRgba(clip(scale(qRed(p), 0)), clip(scale(qGreen(p), 1)), clip(scale(qBlue(p), 2)), qAlpha(p));
    });
}

QImage PictureOps::contrast(const QImage& image, double amount, const Progress& progress)
{
    if (image.isNull())
        return {};
    double lum = 0;
    // Rec. 601 luma weights; the same mean is used for all three channels.
    forEachPixel(image, [&](QRgb p) { lum += 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p); });
    const double mean = lum / (double(image.width()) * image.height());
    // k is never below 0, so amount -1 flattens every pixel to the mean grey.
    const double k = 1.0 + std::max(amount, -1.0);
    return mapPixels(image, progress, [&](QRgb p) {
        return qRgba(clip(mean + (qRed(p) - mean) * k), clip(mean + (qGreen(p) - mean) * k),
                     clip(mean + (qBlue(p) - mean) * k), qAlpha(p));
    });
}

QImage PictureOps::adjustLumSat(const QImage& image, double luminance, double saturation, const Progress& progress)
{
    if (image.isNull())
        return {};
    const double dl = std::clamp(luminance, -1.0, 1.0);
    const double ds = std::clamp(saturation, -1.0, 1.0);
    return mapPixels(image, progress, [&](QRgb p) {
        Hsl c = toHsl(qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0);
        c.l = towards(c.l, dl);
        if (c.s > 0)  // a grey has no hue to saturate
            c.s = towards(c.s, ds);
        double r, g, b;
        fromHsl(c, r, g, b);
        return qRgba(clip(r * 255.0), clip(g * 255.0), clip(b * 255.0), qAlpha(p));
    });
}

QImage PictureOps::offsetChannels(const QImage& image, int red, int green, int blue)
{
    if (image.isNull())
        return {};
    // The same picture comes back, with no pass over its pixels.
    if (red == 0 && green == 0 && blue == 0)
        return image;
    // Runs without progress reports.
    return mapPixels(image, {}, [&](QRgb p) {
        return qRgba(clip(qRed(p) + red), clip(qGreen(p) + green), clip(qBlue(p) + blue), qAlpha(p));
    });
}
