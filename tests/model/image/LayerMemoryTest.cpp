// A layer taken over from another block (the image kit's bitmap of a loaded
// file) is released with that block's own function, once, by FreeLayer.
#include <gtest/gtest.h>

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
