#pragma once
#include <QImage>
#include <QRect>
#include <functional>

// The picture operations of the photo dialogs, each a pure function: a
// picture in, a new picture out. Alpha is kept as it was; every operation
// works on the red, green and blue values, rounding to the nearest value and
// clipping to 0..255.
namespace PictureOps {

// Told the share done (0..100) while an operation runs.
using Progress = std::function<void(int percent)>;

// The part of the picture inside `region` (pixel coordinates, clipped to
// the picture). A region that misses the picture gives a null picture.
QImage crop(const QImage& image, const QRect& region);

// Grey world: scales each channel so that the three channel means become
// their common mean, taking a colour cast off a picture whose average should
// be grey. A channel whose mean is 0 stays as it is.
QImage whiteBalanceGrayWorld(const QImage& image, const Progress& progress = {});

// White point: stretches each channel so that its brightest values become
// 255. The brightest half percent of the pixels of each channel are taken as
// glare and not used to find the white point.
QImage whiteBalanceAutoWhite(const QImage& image, const Progress& progress = {});

// Contrast around the picture's mean luminance (so the overall brightness
// stays): each channel value v becomes mean + (v - mean) * (1 + amount).
// amount 0 leaves the picture as it is, 0.3 stretches by 30 %; amounts
// below -1 count as -1 (all pixels the mean grey).
QImage contrast(const QImage& image, double amount, const Progress& progress = {});

// Lightness and saturation in HSL: a positive amount moves the value that
// share of the way towards 1 (L' = L + (1 - L) * amount), a negative one that
// share towards 0 (L' = L * (1 + amount)). Amounts are clipped to -1..1.
QImage adjustLumSat(const QImage& image, double luminance, double saturation, const Progress& progress = {});

// Adds a fixed offset (-255..255) to each channel.
QImage offsetChannels(const QImage& image, int red, int green, int blue);

} // namespace PictureOps
