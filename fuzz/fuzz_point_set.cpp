// The point-set decoder: a file it accepts encodes back to the same bytes;
// a file it refuses leaves the set it was given untouched.
#include "fuzz/FuzzSupport.h"
#include "model/document/PointSetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<BYTE> bytes(data, data + size);
  PointSet set;
  set.points = {CPoint(7, 9)};
  set.red = {1};
  set.green = {2};
  set.blue = {3};
  if (DecodePointSet(bytes, set)) {
    fuzz::Check(set.points.size() == set.red.size() && set.red.size() == set.green.size() &&
                    set.green.size() == set.blue.size(),
                "one colour per point");
    fuzz::Check(EncodePointSet(set) == bytes, "a decoded set encodes back to the same bytes");
  } else {
    fuzz::Check(set.points.size() == 1 && set.points[0] == CPoint(7, 9) && set.red == std::vector<BYTE>{1} &&
                    set.green == std::vector<BYTE>{2} && set.blue == std::vector<BYTE>{3},
                "a refused file leaves the set as it was");
  }
  return 0;
}
