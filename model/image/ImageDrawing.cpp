// Drawing a layer onto a device context.
//
// Each call assembles the picture in an off-screen bitmap and copies it to the
// target in one transfer, so the target never shows a half-drawn picture.
// Zoomed drawing puts the layer at the target's (0, 0) and builds only the part
// inside the target's clip box: below zoom 1 it samples source pixel
// (trunc(x / zoom), trunc(y / zoom)) in single precision, rows counted from the
// bottom; from zoom 1 up it stretches the layer with the context's own
// stretching. The part and preview operations copy rows 1:1.
// Draw, DrawPart and DrawPreview first bring the composite up to date.
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/gdi/CDC.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The composite is rebuilt when a change flag is set and every layer it needs
// exists; otherwise the flags stay set for a later draw.
void Recompose(CQvImage& img) {
  if ((img.maskChanged || img.overChanged) && img.maskPixels && img.basePixels && img.overPixels) {
    img.Compose();
    img.maskChanged = 0;
    img.overChanged = 0;
  }
}

// A memory context with a w x h bitmap; Show() copies it onto the target.
class OffscreenPicture {
 public:
  OffscreenPicture(CDC* target, int w, int h) : target_(target) {
    memory_.CreateCompatibleDC(target);
    bitmap_.CreateCompatibleBitmap(target, w, h);
    previous_ = memory_.SelectObject(&bitmap_);
  }
  ~OffscreenPicture() {
    memory_.SelectObject(previous_);
    memory_.DeleteDC();
  }
  OffscreenPicture(const OffscreenPicture&) = delete;
  OffscreenPicture& operator=(const OffscreenPicture&) = delete;

  CDC& Memory() { return memory_; }
  Surface& Pixels() { return bitmap_.GetSurface(); }
  void Show(int x, int y) {
    const Surface& s = bitmap_.GetSurface();
    target_->BitBlt(x, y, s.Width(), s.Height(), &memory_, 0, 0, SRCCOPY);
  }

 private:
  CDC* target_;
  CDC memory_;
  CBitmap bitmap_;
  CBitmap* previous_ = nullptr;
};

// Copies h rows of w pixels, starting at layer row firstRow and column
// firstColumn, into the bottom-up rows of the surface.
void CopyRows(const CQvImage& img, const BYTE* layer, int firstColumn, int firstRow, Surface& out) {
  const long long stride = img.Stride();
  const size_t bytes = static_cast<size_t>(out.Width()) * 3;
  for (int i = 0; i < out.Height(); ++i)
    std::memcpy(out.Bits() + static_cast<size_t>(i) * out.Stride(),
                layer + (firstRow + i) * stride + firstColumn * 3, bytes);
}

// Only the part of the scaled picture that meets the target's clip box is
// built and transferred, so repainting a small invalid box costs a small box.
// Every pixel is computed as it would be in the whole picture: the sampling
// keeps picture coordinates, and the stretch runs over the whole destination
// rectangle on a memory context shifted so that only the visible part lands
// on its bitmap.
void DrawZoomed(CDC* dc, const CQvImage& img, const BYTE* layer, float zoom) {
  if (!dc) return;
  const float scaledWidth = static_cast<float>(img.width) * zoom;
  const float scaledHeight = static_cast<float>(img.height) * zoom;
  if (!(scaledWidth >= 1.0f) || !(scaledHeight >= 1.0f)) return;
  const int w = static_cast<int>(scaledWidth);
  const int h = static_cast<int>(scaledHeight);
  CRect clip;
  dc->GetClipBox(&clip);
  CRect visible;
  if (!visible.IntersectRect(clip, CRect(0, 0, w, h))) return;
  OffscreenPicture picture(dc, visible.Width(), visible.Height());
  Surface& out = picture.Pixels();
  out.Fill(kWhite);
  if (layer && zoom >= 1.0f) {
    BITMAPINFOHEADER header;
    header.biWidth = img.width;
    header.biHeight = img.height;
    picture.Memory().SetViewportOrg(-visible.left, -visible.top);
    picture.Memory().StretchDIBits(0, 0, w, h, 0, 0, img.width, img.height, layer, &header,
                                   DIB_RGB_COLORS, SRCCOPY);
    picture.Memory().SetViewportOrg(0, 0);  // Show() copies from the bitmap's (0, 0)
  } else if (layer) {
    // Source byte offsets of every visible destination column, computed once.
    std::vector<long long> column(static_cast<size_t>(visible.Width()));
    for (int x = visible.left; x < visible.right; ++x)
      column[x - visible.left] =
          std::min(static_cast<int>(static_cast<float>(x) / zoom), img.width - 1) * 3LL;
    const long long stride = img.Stride();
    // Picture rows count from the bottom: the visible block's lowest row is
    // picture row h - visible.bottom.
    const int firstRow = h - visible.bottom;
    for (int i = 0; i < out.Height(); ++i) {
      const int y = firstRow + i;
      const int sourceRow = std::min(static_cast<int>(static_cast<float>(y) / zoom), img.height - 1);
      const BYTE* in = layer + sourceRow * stride;
      BYTE* o = out.Bits() + static_cast<size_t>(i) * out.Stride();
      for (const long long offset : column) {
        const BYTE* p = in + offset;
        o[0] = p[0];
        o[1] = p[1];
        o[2] = p[2];
        o += 3;
      }
    }
  }
  picture.Show(visible.left, visible.top);
}

// A rectangle of the picture (y downwards) at 1:1 in its own place.
void DrawPartOf(CDC* dc, const CQvImage& img, const BYTE* layer, CRect part) {
  if (!dc || !layer) return;
  CRect clipped;
  if (!clipped.IntersectRect(part, CRect(0, 0, img.width, img.height))) return;
  OffscreenPicture picture(dc, clipped.Width(), clipped.Height());
  CopyRows(img, layer, clipped.left, img.height - clipped.bottom, picture.Pixels());
  picture.Show(clipped.left, clipped.top);
}

}  // namespace

void CQvImage::Draw(CDC* dc, float zoom) {
  Recompose(*this);
  DrawZoomed(dc, *this, pixels, zoom);
}

void CQvImage::DrawBase(CDC* dc, float zoom) { DrawZoomed(dc, *this, basePixels, zoom); }
void CQvImage::DrawOver(CDC* dc, float zoom) { DrawZoomed(dc, *this, overPixels, zoom); }
void CQvImage::DrawMask(CDC* dc, float zoom) { DrawZoomed(dc, *this, maskPixels, zoom); }

void CQvImage::DrawPart(CDC* dc, CRect part) {
  Recompose(*this);
  DrawPartOf(dc, *this, pixels, part);
}

void CQvImage::DrawOverPart(CDC* dc, CRect part) { DrawPartOf(dc, *this, overPixels, part); }

// Stored rows y0..y1-1 from column x0, drawn at the target's (0, 0) with the
// lowest stored row at the bottom. The part of the region outside the layer
// stays black instead of being read from beyond the layer.
void CQvImage::DrawPreview(CDC* dc, int x0, int y0, int x1, int y1) {
  Recompose(*this);
  if (!dc || !pixels) return;
  const int w = x1 - x0;
  const int h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  OffscreenPicture picture(dc, w, h);
  Surface& out = picture.Pixels();  // zero-filled
  const int left = std::max(x0, 0), right = std::min(x1, width);
  const int bottom = std::max(y0, 0), top = std::min(y1, height);
  if (left < right) {
    const long long stride = Stride();
    const size_t bytes = static_cast<size_t>(right - left) * 3;
    for (int row = bottom; row < top; ++row)
      std::memcpy(out.Bits() + static_cast<size_t>(row - y0) * out.Stride() + (left - x0) * 3,
                  pixels + row * stride + left * 3, bytes);
  }
  picture.Show(0, 0);
}
