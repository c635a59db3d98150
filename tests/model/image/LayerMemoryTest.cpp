// A layer taken over from another block (the image kit's bitmap of a loaded
// file) is released with that block's own function, once, by FreeLayer; a
// large freed block is kept for the next layer of its size; large fills and
// copies give the bytes of plain ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "model/image/LayerMemory.h"
#include "tests/support/PoolThreads.h"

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

// Layer-sized fills and copies split at the target's 2 MB pages give the
// bytes of one memset or memcpy on every thread count, for blocks that start
// and end inside a page, and touch nothing beyond their bytes; so does a
// copy into two blocks in one pass.
TEST(LayerMemory, PagedFillsAndCopiesMatchOneMemsetOrMemcpy) {
  const std::size_t page = std::size_t{1} << 21;
  for (int threads : testsupport::PoolSizes()) {
    testsupport::PoolThreads pool(threads);
    for (const std::size_t bytes : {std::size_t{100}, 2 * page + 37, 5 * page - 3}) {
      for (const std::size_t offset : {std::size_t{0}, std::size_t{13}}) {
        SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(bytes) + " bytes at " +
                     std::to_string(offset));
        std::vector<BYTE> source(bytes);
        for (std::size_t i = 0; i < bytes; ++i) source[i] = static_cast<BYTE>(i * 7 + i / 4093);
        std::vector<BYTE> target(bytes + offset + 8, 0xAB);
        layer_memory::CopyBytes(target.data() + offset, source.data(), bytes);
        EXPECT_TRUE(std::equal(source.begin(), source.end(), target.begin() + offset));
        layer_memory::ZeroBytes(target.data() + offset, bytes - 1);
        EXPECT_EQ(std::count(target.begin() + offset, target.begin() + offset + bytes - 1, BYTE{0}),
                  static_cast<std::ptrdiff_t>(bytes - 1));
        EXPECT_EQ(target[offset + bytes - 1], source[bytes - 1]);
        EXPECT_EQ(std::count(target.begin(), target.begin() + offset, BYTE{0xAB}), static_cast<std::ptrdiff_t>(offset));
        EXPECT_EQ(std::count(target.end() - 8, target.end(), BYTE{0xAB}), 8);

        // Into two blocks in one pass, the second at another place in its
        // page than the first, whose pages set the pieces.
        std::vector<BYTE> second(bytes + 21 + 8, 0xCD);
        BYTE* const both[] = {target.data() + offset, second.data() + 21};
        layer_memory::CopyBytesToEach(both, 2, source.data(), bytes);
        EXPECT_TRUE(std::equal(source.begin(), source.end(), target.begin() + offset));
        EXPECT_TRUE(std::equal(source.begin(), source.end(), second.begin() + 21));
        EXPECT_EQ(std::count(second.begin(), second.begin() + 21, BYTE{0xCD}), 21);
        EXPECT_EQ(std::count(second.end() - 8, second.end(), BYTE{0xCD}), 8);
        EXPECT_EQ(std::count(target.end() - 8, target.end(), BYTE{0xAB}), 8);
      }
    }
  }
}
