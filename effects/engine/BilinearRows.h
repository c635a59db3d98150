// The rows of one bilinear resample (the blend of ResampleCores.h), built
// once per resize: the column table, and on x86 processors with AVX-512 byte
// permutes a vector path that computes 8 output pixels (24 bytes) a step.
//
// The vector path does the plain row's arithmetic, operation for operation:
// each weight is the same one product of the same two doubles ((1 - fx) or
// fx times (1 - fy) or fy), each byte the same four products added in the
// same order, truncated the same way; only the bytes are fetched by permutes
// from a window of the source row instead of one load each. So every byte is
// the plain row's; tests compare the two and the straightforward reading.
// A group of 8 columns whose source bytes span more than 64 bytes (a
// reduction to less than about 3/8) and the columns after the last whole
// group take the plain loop.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/engine/ResampleCores.h"
#include "platform/core/Types.h"

namespace engine {

class BilinearRows {
 public:
  BilinearRows(int oldWidth, int newWidth, double sx);

  // Output row y from the old picture (rows of inStride bytes, oldHeight of
  // them): the bytes of BilinearRow.
  void Row(const BYTE* in, long long inStride, int oldHeight, double sy, int y, BYTE* out) const;

  // 8 output columns read source bytes [base, base + span) of a row.
  struct Group {
    int base;
    int span;  // 0: the group takes the plain loop
    // Byte of the window each output byte reads, left and right neighbour,
    // for the three 8-byte thirds of the group's 24 output bytes.
    std::uint8_t left[3][8];
    std::uint8_t right[3][8];
  };

 private:
  std::vector<BilinearColumn> columns_;
  std::vector<double> fx_;  // fx of every column, for 8-wide loads
  std::vector<Group> groups_;
};

}  // namespace engine
