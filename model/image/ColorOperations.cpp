// Colour shifts of the current layer and of the over layer.
//
// Offsets are added per channel and clamped to 0..255 (tabulated per channel,
// which gives the same bytes as adding per pixel). The hue, saturation and
// brightness change works in double precision on a luminance and
// colour-difference model, truncating and clamping each rebuilt byte; its
// rows are independent, so they run on every core (ParallelRows.h), the row
// frames kept on the calling thread. The current-layer operations read
// basePixels and run the row frame per row; the over-layer operations run
// without progress and set overChanged.
#include <cmath>
#include <string>

#include "model/image/CQvImage.h"
#include "model/image/ColorOffsets.h"
#include "model/image/ParallelRows.h"
#include "model/image/RowFrame.h"
#include "platform/ui/Host.h"

namespace {

constexpr double kPi = 3.14159265358979;

// The hue, saturation and brightness change of one pixel, in and out may be
// the same bytes.
void ChangePixelHSB(const BYTE* in, BYTE* out, short hue, short sat, short bri) {
  const double r = in[2], g = in[1], b = in[0];
  const double y = 0.3 * r + 0.59 * g + 0.11 * b;
  const double cr = 0.7 * r - 0.59 * g - 0.11 * b;
  const double cb = 0.89 * b - 0.3 * r - 0.59 * g;
  const double c = std::sqrt(cr * cr + cb * cb);
  double l = y + bri;
  if (l > 255.0) l = 255.0;
  else if (l < 0.0) l = 0.0;
  double s = c + sat;
  if (s <= 0.0) s = 0.0;
  else if (s > 255.0) s = 255.0;
  double h = std::atan2(cr, cb) * 180.0 / kPi + hue;
  if (h < 0.0) h += 360.0;
  if (h > 360.0) h -= 360.0;
  const double a = h * kPi * 0.005555555555555556;
  const double sinA = std::sin(a), cosA = std::cos(a);
  out[2] = ByteRule(l + s * sinA);
  out[0] = ByteRule(l + s * cosA);
  out[1] = ByteRule(l + s * (-0.3 * sinA - 0.11 * cosA) * 1.6949152542372883);
}

// Shifts each channel of `in` by (target - the layer's mean of that channel)
// into `out`. An image without pixels has no mean and is left as it is.
void ShiftToMean(const CQvImage& img, const BYTE* in, BYTE* out, BYTE red, BYTE green, BYTE blue) {
  if (static_cast<long long>(img.width) * img.height <= 0) return;
  const MeanColor mean = LayerMeanColor(in, img.width, img.height);
  const OffsetTable tb(static_cast<short>(blue - mean.blue));
  const OffsetTable tg(static_cast<short>(green - mean.green));
  const OffsetTable tr(static_cast<short>(red - mean.red));
  const long long stride = img.Stride();
  for (int row = 0; row < img.height; ++row)
    OffsetRow(in + row * stride, out + row * stride, img.width, tb, tg, tr);
}

void MissingOver(const char* signature) {
  ui::host().MessageBox(std::string(signature) + " overPixelsが存在しません。", ui::MB_OK);
}

}  // namespace

MeanColor LayerMeanColor(const BYTE* layer, int width, int height) {
  MeanColor mean;
  const long long count = static_cast<long long>(width) * height;
  if (!layer || count <= 0) return mean;
  const long long stride = RowStride(width);
  long long sum[3] = {0, 0, 0};
  for (int row = 0; row < height; ++row) {
    const BYTE* p = layer + row * stride;
    for (int x = 0; x < width; ++x, p += 3) {
      sum[0] += p[0];
      sum[1] += p[1];
      sum[2] += p[2];
    }
  }
  mean.blue = sum[0] / count;
  mean.green = sum[1] / count;
  mean.red = sum[2] / count;
  return mean;
}

// ---- current layer ------------------------------------------------------

void CQvImage::ChangeRGB(short red, short green, short blue) {
  EnsurePixels();
  if (!basePixels) return;
  const OffsetTable tb(blue), tg(green), tr(red);
  const long long stride = Stride();
  for (int row = 0; row < height; ++row) {
    RowFrame frame;
    OffsetRow(basePixels + row * stride, pixels + row * stride, width, tb, tg, tr);
  }
}

void CQvImage::ChangeBrightness(short value) { ChangeRGB(value, value, value); }

void CQvImage::ChangeHSB(short hue, short sat, short bri) {
  EnsurePixels();
  if (!basePixels) return;
  const long long stride = Stride();
  RunFramedItems(
      0, height,
      [](int) {
        RowFrame frame;
        return true;
      },
      [&](int row, int) {
        const BYTE* in = basePixels + row * stride;
        BYTE* out = pixels + row * stride;
        for (int x = 0; x < width; ++x) ChangePixelHSB(in + x * 3, out + x * 3, hue, sat, bri);
      });
}

void CQvImage::FillPixels(BYTE red, BYTE green, BYTE blue) {
  EnsurePixels();
  const long long stride = Stride();
  for (int row = 0; row < height; ++row) {
    RowFrame frame;
    BYTE* p = pixels + row * stride;
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  }
}

// ---- over layer from the base -------------------------------------------

void CQvImage::ChangeCMYToOver(short cyan, short magenta, short yellow) {
  if (!basePixels) return;
  if (!overPixels) overPixels = AllocLayer(true);
  const CmyOffsets k(cyan, magenta, yellow);
  const OffsetTable tb(static_cast<short>(k.blue));
  const OffsetTable tg(static_cast<short>(k.green));
  const OffsetTable tr(static_cast<short>(k.red));
  const long long stride = Stride();
  for (int row = 0; row < height; ++row)
    OffsetRow(basePixels + row * stride, overPixels + row * stride, width, tb, tg, tr);
  overChanged = 1;
}

void CQvImage::ColorAverageToOver(BYTE red, BYTE green, BYTE blue) {
  if (!basePixels || static_cast<long long>(width) * height <= 0) return;
  if (!overPixels) overPixels = AllocLayer(true);
  ShiftToMean(*this, basePixels, overPixels, red, green, blue);
  overChanged = 1;
}

// ---- over layer in place ------------------------------------------------

void CQvImage::ChangeOverRGB(short red, short green, short blue) {
  if (!overPixels) {
    MissingOver("void CQvImage::ChangeOverRGB(short red, short green, short blue)");
    return;
  }
  const OffsetTable tb(blue), tg(green), tr(red);
  const long long stride = Stride();
  for (int row = 0; row < height; ++row)
    OffsetRow(overPixels + row * stride, overPixels + row * stride, width, tb, tg, tr);
  overChanged = 1;
}

void CQvImage::ChangeOverCyan(short value) {
  ChangeOverRGB(static_cast<short>(-3 * value), value, value);
}

void CQvImage::ChangeOverMagenta(short value) {
  ChangeOverRGB(value, static_cast<short>(-3 * value), value);
}

void CQvImage::ChangeOverYellow(short value) {
  ChangeOverRGB(value, value, static_cast<short>(-3 * value));
}

void CQvImage::ChangeOverCMY(short cyan, short magenta, short yellow) {
  ChangeOverCyan(cyan);
  ChangeOverMagenta(magenta);
  ChangeOverYellow(yellow);
}

void CQvImage::ChangeOverHSB(short hue, short sat, short bri) {
  if (!overPixels) {
    MissingOver("void CQvImage::ChangeOverHSB(short hue, short sat, short bri)");
    return;
  }
  const long long stride = Stride();
  RowPool::Shared().ForEach(0, height, [&](int row, int) {
    BYTE* p = overPixels + row * stride;
    for (int x = 0; x < width; ++x) ChangePixelHSB(p + x * 3, p + x * 3, hue, sat, bri);
  });
  overChanged = 1;
}

void CQvImage::ColorOverAverage(BYTE red, BYTE green, BYTE blue) {
  if (!overPixels) {
    MissingOver("void CQvImage::ColorOverAverage(BYTE red, BYTE green, BYTE blue)");
    return;
  }
  if (static_cast<long long>(width) * height <= 0) return;
  ShiftToMean(*this, overPixels, overPixels, red, green, blue);
  overChanged = 1;
}
