// BMP, the kit's own code: reads uncompressed 8-bit (colour table), 24-bit
// and 32-bit files, bottom-up or top-down; writes bottom-up 24-bit files
// whose rows are the packed bitmap's rows as they stand. The load's monitor
// is asked between blocks of the file's read and before each row.
#include <cstdio>

#include "imagekit/BmpFormat.h"
#include "imagekit/Codecs.h"
#include "imagekit/MemoryBudget.h"
#include "imagekit/PackedBitmap.h"

namespace imagekit {

void* DecodeBmp(std::FILE* file, const LoadMonitor& monitor) {
  bmp::Picture pic;
  const auto keepReading = [](void* m) { return static_cast<const LoadMonitor*>(m)->Continue(); };
  if (bmp::ReadBmpStream(file, pic, bmp::kBits8 | bmp::kBits24 | bmp::kBits32, keepReading,
                         const_cast<LoadMonitor*>(&monitor)) != bmp::Status::Ok)
    return nullptr;
  // The rows are inside the file already read, but the open's layers are
  // larger than an 8-bit file's rows.
  if (!PictureFitsBudget(pic.width, pic.height)) return nullptr;
  void* bitmap = NewPacked24(pic.width, pic.height);
  if (!bitmap) return nullptr;
  const long long stride = packed::Stride24(pic.width);
  std::uint8_t* rows = packed::Rows(bitmap);
  for (int row = 0; row < pic.height; ++row) {
    if (!monitor.Continue()) {
      FreePacked(bitmap);
      return nullptr;
    }
    std::uint8_t* dst = rows + row * stride;
    pic.Row24(row, dst);
    packed::ZeroPadding24(dst, pic.width);
  }
  return bitmap;
}

bool EncodeBmp(std::FILE* file, const void* bitmap) {
  const std::uint32_t rowsBytes = packed::RowBytes(bitmap);
  std::uint8_t headers[bmp::kHeadersBytes];
  bmp::WriteHeaders24(headers, packed::Width(bitmap), packed::Height(bitmap), rowsBytes);
  return std::fwrite(headers, 1, sizeof headers, file) == sizeof headers &&
         std::fwrite(packed::Rows(bitmap), 1, rowsBytes, file) == rowsBytes;
}

}  // namespace imagekit
