#include "model/image/LayerMemory.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace layer_memory {

namespace {

struct Adopted {
  BYTE* layer;
  void* block;
  ReleaseFunction release;
};

// Few layers are alive at once, so a list is enough. The list and its lock
// are never destroyed: an image that outlives them (one held by an object
// destroyed at exit after them) must still find its layer.
std::mutex& AdoptedMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::vector<Adopted>& AdoptedLayers() {
  static std::vector<Adopted>* layers = new std::vector<Adopted>;
  return *layers;
}

}  // namespace

void Adopt(BYTE* layer, void* block, ReleaseFunction release) {
  std::lock_guard<std::mutex> lock(AdoptedMutex());
  AdoptedLayers().push_back({layer, block, release});
}

bool ReleaseAdopted(BYTE* layer) {
  Adopted found{};
  {
    std::lock_guard<std::mutex> lock(AdoptedMutex());
    std::vector<Adopted>& layers = AdoptedLayers();
    const auto it = std::find_if(layers.begin(), layers.end(), [layer](const Adopted& a) { return a.layer == layer; });
    if (it == layers.end()) return false;
    found = *it;
    layers.erase(it);
  }
  found.release(found.block);
  return true;
}

}  // namespace layer_memory
