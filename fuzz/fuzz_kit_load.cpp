// The image kit's load: any bytes, recognised by content as JPEG, PNG, TIFF
// or BMP. A picture it answers has a sound 24-bit header, zero padding and
// a size inside the memory budget.
#include "fuzz/FuzzSupport.h"
#include "imagekit/MemoryBudget.h"
#include "imagekit/PackedBitmap.h"
#include "model/image/KitBinding.h"

namespace {
constexpr unsigned long long kMemory = 1ULL << 30;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LoadIk5Libraries(fuzz::KitFolder());
  fuzz::Check(g_pfnIK5FileLoad && g_pfnIK5FreeMemory, "image kit loaded");
  fuzz::LimitMemory(kMemory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  void* dib = g_pfnIK5FileLoad(fuzz::InputPath(data, size), 0, 0, "", "", "");
  if (!dib) return 0;
  fuzz::Check(packed::IsValid24(dib), "a decoded picture has a sound 24-bit header");
  const int width = packed::Width(dib);
  const int height = packed::Height(dib);
  fuzz::Check(imagekit::PictureFitsBudget(width, height, kMemory), "a decoded picture fits the budget");
  const long long stride = packed::Stride24(width);
  const std::uint8_t* rows = packed::Rows(dib);
  for (int row = 0; row < height; ++row)
    for (long long i = width * 3LL; i < stride; ++i)
      fuzz::Check(rows[row * stride + i] == 0, "padding bytes are zero");
  g_pfnIK5FreeMemory(dib);
  return 0;
}
