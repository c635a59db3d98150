// A layer taken over from another block (the image kit's bitmap of a loaded
// file) is released with that block's own function, once, by FreeLayer; a
// large freed block is kept for the next layer of its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/image/CQvImage.h"
#include "model/image/LayerMemory.h"

namespace {

std::vector<void*> released;
void Release(void* block) {
  released.push_back(block);
  delete[] static_cast<BYTE*>(block);
}

}  // namespace

TEST(LayerMemory, AdoptedLayerIsReleasedWithItsBlockOnce) {
  released.clear();
  BYTE* block = new BYTE[40 + 12];
  BYTE* layer = block + 40;
  layer_memory::Adopt(layer, block, Release);
  BYTE* plain = layer_memory::NewBlock(12, true);
  CQvImage::FreeLayer(plain);  // an ordinary layer: deleted, nothing released
  EXPECT_TRUE(released.empty());
  CQvImage::FreeLayer(layer);
  EXPECT_EQ(layer, nullptr);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0], block);
  EXPECT_FALSE(layer_memory::ReleaseAdopted(block + 40)) << "forgotten once released";
}

// A freed large block is kept as the one spare and serves the next request
// of its size (zero-filled again when asked); a request of another large
// size releases it, small blocks and small requests leave it alone.
TEST(LayerMemory, FreedLargeBlockServesTheNextRequestOfItsSize) {
  layer_memory::ReleaseSpare();
  const std::size_t bytes = 3 * layer_memory::kSpareMinBytes + 12;
  BYTE* first = layer_memory::NewBlock(bytes, false);
  std::memset(first, 7, bytes);
  const auto firstAddress = reinterpret_cast<std::uintptr_t>(first);
  CQvImage::FreeLayer(first);
  EXPECT_GE(layer_memory::SpareBytes(), bytes);

  BYTE* small = layer_memory::NewBlock(100, false);
  CQvImage::FreeLayer(small);
  EXPECT_GE(layer_memory::SpareBytes(), bytes) << "a small request or free keeps the spare";

  BYTE* again = layer_memory::NewBlock(bytes, true);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again), firstAddress);
  EXPECT_EQ(layer_memory::SpareBytes(), 0u);
  EXPECT_EQ(std::count(again, again + bytes, BYTE{0}), static_cast<std::ptrdiff_t>(bytes));
  CQvImage::FreeLayer(again);

  BYTE* other = layer_memory::NewBlock(bytes + layer_memory::kSpareMinBytes, false);
  EXPECT_EQ(layer_memory::SpareBytes(), 0u) << "another size: the picture's size changed";
  CQvImage::FreeLayer(other);
  EXPECT_GE(layer_memory::SpareBytes(), bytes + layer_memory::kSpareMinBytes);
  layer_memory::ReleaseSpare();
  EXPECT_EQ(layer_memory::SpareBytes(), 0u);
}
