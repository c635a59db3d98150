// Reading and writing image files through the image kit: the fixed-option
// saves of the cut-out results, the option-asking saves of the image and the
// mask, and the cancellable load.
//
// A save copies the layer, padding included, into a fresh kit image and hands
// it to the kit; the kit image is released when the save succeeds and kept
// (until the next kit operation or the image's end) when it fails. A load
// decodes into a kit image, pumping and polling the processing flag between
// the rows the kit decodes and once per row after, and then takes the kit
// image's rows as the new pixels layer without copying them;
// the image changes only when the whole picture has been taken.
#include <cstring>
#include <string>

#include "imagekit/PackedBitmap.h"
#include "model/image/CQvImage.h"
#include "model/image/ImageKitHandle.h"
#include "model/image/LayerMemory.h"
#include "model/image/KitBinding.h"
#include "model/image/RowFrame.h"
#include "model/image/SaveOptions.h"
#include "platform/ui/Host.h"

namespace {

class DefaultSaveOptions : public SaveOptionsAsker {
 public:
  bool AskJpeg(int& quality, BOOL& progressive) override {
    quality = 75;
    progressive = FALSE;
    return true;
  }
  bool AskPng(BOOL& interlace) override {
    interlace = FALSE;
    return true;
  }
  bool AskTiff(int& choice) override {
    choice = -1;
    return true;
  }
};

DefaultSaveOptions g_defaultAsker;
SaveOptionsAsker* g_asker = nullptr;

enum Format { kJpeg = 0, kBmp = 1, kPng = 2, kTiff = 3 };

// Replaces a held kit image by a new white one of the image's size. False
// when the kit cannot make it or makes one of another shape.
bool NewKitImage(CQvImage& img) {
  img.ReleaseDib();
  if (!g_pfnIK5CreateImage) return false;
  img.dibHandle = g_pfnIK5CreateImage(img.width, img.height, 24, 255, 255, 255, 0, "", "", "");
  if (!img.dibHandle) return false;
  if (!packed::IsValid24(img.dibHandle) || packed::Width(img.dibHandle) != img.width ||
      packed::Height(img.dibHandle) != img.height) {
    img.ReleaseDib();
    return false;
  }
  return true;
}

// Steps 1 to 6 of every fixed-option save: make the kit image, copy the
// layer, call the kit, release the kit image on success.
template <typename Save>
BOOL SaveLayer(CQvImage& img, const BYTE* layer, const char* path, Save save) {
  if (!layer || !path) {
    img.ReleaseDib();
    return FALSE;
  }
  if (!NewKitImage(img)) return FALSE;
  std::memcpy(packed::Rows(img.dibHandle), layer, static_cast<std::size_t>(img.LayerBytes()));
  if (!save(img.dibHandle)) return FALSE;
  img.ReleaseDib();
  return TRUE;
}

int SaveJpegQuality100(const char* path, void* dib, int options = 0) {
  return g_pfnIK5JpegFileSave && g_pfnIK5JpegFileSave(path, dib, 0, 100, options, "", 0, "", "", "");
}

int SavePngPlain(const char* path, void* dib, BOOL interlace) {
  return g_pfnIK5PngFileSave &&
         g_pfnIK5PngFileSave(path, dib, interlace, 0, 0, 0, 0, "", 0, "", "", "");
}

// SaveImage and SaveMask. The mask save runs the row frame for each row it
// copies and asks for PNG interlacing; the image save does neither.
BOOL SaveWithOptions(CQvImage& img, const char* path, int format, const BYTE* layer, bool mask) {
  const std::string shownPath = path ? path : "";
  ui::Host& host = ui::host();
  host.ShowProgress();
  host.SetOperationText(std::string(mask ? "マスクを保存　：　”" : "保存　：　”") + shownPath + "”");
  host.SetProgressRange(0, img.height);

  if (!layer || !path || format < kJpeg || format > kTiff) {
    img.ReleaseDib();
    return FALSE;
  }
  if (!NewKitImage(img)) return FALSE;

  SaveOptionsAsker& asker = saveOptionsAsker();
  int quality = 0;
  BOOL progressive = FALSE;
  BOOL interlace = FALSE;
  int compression = 0;
  switch (format) {
    case kJpeg:
      if (!asker.AskJpeg(quality, progressive)) return FALSE;
      break;
    case kPng:
      if (mask && !asker.AskPng(interlace)) return FALSE;
      break;
    case kTiff: {
      int choice = -1;
      if (!asker.AskTiff(choice)) return FALSE;
      // Confirmed with no button chosen saves uncompressed.
      compression = choice == 1 ? 5 : 0;
      break;
    }
    default:
      break;
  }

  BYTE* rows = packed::Rows(img.dibHandle);
  if (mask) {
    const long long stride = img.Stride();
    for (int row = 0; row < img.height; ++row) {
      RowFrame frame(1);
      std::memcpy(rows + row * stride, layer + row * stride, static_cast<std::size_t>(stride));
    }
  } else {
    std::memcpy(rows, layer, static_cast<std::size_t>(img.LayerBytes()));
  }

  void* dib = img.dibHandle;
  int ok = 0;
  switch (format) {
    case kJpeg:
      ok = g_pfnIK5JpegFileSave &&
           g_pfnIK5JpegFileSave(path, dib, progressive ? 1 : 0, quality, 0, "", 0, "", "", "");
      break;
    case kBmp:
      ok = g_pfnIK5BmpFileSave && g_pfnIK5BmpFileSave(path, dib, 0, 0, "", "", "");
      break;
    case kPng:
      ok = SavePngPlain(path, dib, interlace ? 1 : 0);
      break;
    case kTiff:
      ok = g_pfnIK5TiffFileSave && g_pfnIK5TiffFileSave(path, dib, compression, 0, 0, "", 0, "", "", "");
      break;
  }
  if (!ok) return FALSE;
  img.ReleaseDib();
  return TRUE;
}

}  // namespace

SaveOptionsAsker& saveOptionsAsker() { return g_asker ? *g_asker : g_defaultAsker; }
void SetSaveOptionsAsker(SaveOptionsAsker* asker) { g_asker = asker; }

BOOL CQvImage::SaveJpeg(const char* path) {
  return SaveLayer(*this, pixels, path, [path](void* dib) { return SaveJpegQuality100(path, dib); });
}

BOOL CQvImage::SaveScratchJpeg(const char* path) {
  return SaveLayer(*this, pixels, path,
                   [path](void* dib) { return SaveJpegQuality100(path, dib, IK5_SAVE_SCRATCH); });
}

BOOL CQvImage::SaveOverJpeg(const char* path) {
  return SaveLayer(*this, overPixels, path, [path](void* dib) { return SaveJpegQuality100(path, dib); });
}

BOOL CQvImage::SavePng(const char* path) {
  return SaveLayer(*this, pixels, path, [path](void* dib) { return SavePngPlain(path, dib, 0); });
}

BOOL CQvImage::SaveOverPng(const char* path) {
  return SaveLayer(*this, overPixels, path, [path](void* dib) { return SavePngPlain(path, dib, 0); });
}

BOOL CQvImage::SaveImage(const char* path, int format) {
  return SaveWithOptions(*this, path, format, pixels, false);
}

BOOL CQvImage::SaveMask(const char* path, int format) {
  return SaveWithOptions(*this, path, format, maskPixels, true);
}

namespace {

// What the kit asks between rows of the decode: the pump and the test of the
// processing flag of the cancellable row frame, so the window repaints and
// 中止 stops a long decode.
int KeepDecoding(void* cancelled) {
  if (PumpAndTestProcessing()) return 1;
  *static_cast<bool*>(cancelled) = true;
  return 0;
}

}  // namespace

BOOL CQvImage::LoadImageFile(const char* path, CancelNotice notice) {
  ReleaseDib();
  if (!path || !g_pfnIK5FileLoad) return FALSE;
  bool cancelled = false;
  void* decoded = g_pfnIK5FileLoadMonitored ? g_pfnIK5FileLoadMonitored(path, KeepDecoding, &cancelled)
                                            : DecodeImageFile(path);
  if (cancelled) {
    dibHandle = decoded;
    ReleaseDib();
    if (notice == CancelNotice::Shown) ReportCancelled();
    return FALSE;
  }
  return LoadDecodedFile(path, decoded, notice);
}

void* CQvImage::DecodeImageFile(const char* path) {
  if (!path || !g_pfnIK5FileLoad) return nullptr;
  return g_pfnIK5FileLoad(path, 0, 0, "", "", "");
}

BOOL CQvImage::LoadDecodedFile(const char* path, void* decoded, CancelNotice notice) {
  ReleaseDib();
  dibHandle = decoded;
  if (!dibHandle || !path) {
    ReleaseDib();
    return FALSE;
  }
  // The kit delivers 24 bits; anything else cannot fill the layer.
  if (!packed::IsValid24(dibHandle)) {
    ReleaseDib();
    return FALSE;
  }
  const int newWidth = packed::Width(dibHandle);
  const int newHeight = packed::Height(dibHandle);
  // The kit's rows have the layout of a layer: the bitmap itself becomes
  // pixels, so the picture is not copied a second time. Rows are still
  // taken one by one, each after a pump and a test of the processing flag.
  for (int row = 0; row < newHeight; ++row) {
    if (!PumpAndTestProcessing()) {
      ReleaseDib();
      if (notice == CancelNotice::Shown) ReportCancelled();
      return FALSE;
    }
  }
  BYTE* rows = packed::Rows(dibHandle);
  layer_memory::Adopt(rows, dibHandle, imagekit_handle::Free);
  dibHandle = nullptr;

  // Layers of another size would no longer match the picture.
  if (newWidth != width || newHeight != height) {
    FreeLayer(basePixels);
    FreeLayer(overPixels);
    FreeLayer(maskPixels);
  }
  FreeLayer(pixels);
  pixels = rows;
  width = newWidth;
  height = newHeight;
  bytesPerPixel = 3;
  name = path;
  return TRUE;
}
