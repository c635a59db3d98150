// The mask open's information panel: what the first 54 bytes of the chosen
// file declare, read as stored with no signature test, and the colour-depth
// text. A file shorter than the two headers shows nothing; otherwise the
// fields are the stored width, height and bit count. The text calls a depth
// supported exactly at 8 and 24 bits, so a file the mask reader accepts
// (on an image of its declared size) is always called supported.
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ImageState.h"
#include "imagekit/BmpFormat.h"
#include "model/image/FileException.h"
#include "tools/CCustomFileDialog.h"

namespace {

using fuzz::Int32;

bool CalledSupported(const char* text) { return text && std::strstr(text, "：対応形式です。") != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* path = fuzz::InputPath(data, size);
  bmp::DeclaredHeaders headers;
  const bool shown = bmp::PeekHeaderFile(path, headers);
  fuzz::Check(shown == (size >= bmp::kHeadersBytes), "the panel shows a file exactly when it holds the headers");
  if (!shown) return 0;
  fuzz::Check(headers.width == Int32(data + 18) && headers.height == Int32(data + 22) &&
                  headers.bitCount == (data[28] | (data[29] << 8)),
              "the panel shows the sizes and depth as stored");
  const char* depth = ColourDepthText(headers.bitCount);
  fuzz::Check(CalledSupported(depth) == (headers.bitCount == 8 || headers.bitCount == 24),
              "supported exactly at the mask readers' depths");

  // The mask reader on an image of the declared size, when small enough.
  const long long width = headers.width;
  const long long height = headers.height < 0 ? -static_cast<long long>(headers.height) : headers.height;
  if (width <= 0 || width > 64 || height <= 0 || height > 64) return 0;
  CQvImage img;
  fuzz::FillImage(img, static_cast<int>(width), static_cast<int>(height));
  bool accepted = false;
  try {
    accepted = img.LoadMaskBmp(path) != FALSE;
  } catch (const FileException&) {
  }
  if (accepted) fuzz::Check(CalledSupported(depth), "a file the mask reader takes is called supported");
  return 0;
}
