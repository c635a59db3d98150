/*
 * Each channel byte gets the median of the nine same-channel bytes around it in three rows,
 * through one fixed exchange network. MedianOfNineRow picks the width from RowStep(): 64-byte
 * vectors compiled for AVX-512 on x86, 16-byte vectors, or one byte at a time. Each vector loop
 * passes the bytes left over to the byte loop.
 */
#include "effects/engine/MedianRows.h"

#include <cstring>

#include "effects/engine/RowSteps.h"

namespace engine {

namespace {

// The exchange network on values of type T (bytes or vectors of bytes):
// each step leaves the smaller value first; the median ends in p[4].
template <class T, class Sort>
[[gnu::always_inline]] inline void Network(T p[9], Sort&& sort) {
  sort(p[1], p[2]); sort(p[4], p[5]); sort(p[7], p[8]);
  sort(p[0], p[1]); sort(p[3], p[4]); sort(p[6], p[7]);
  sort(p[1], p[2]); sort(p[4], p[5]); sort(p[7], p[8]);
  sort(p[0], p[3]); sort(p[5], p[8]); sort(p[4], p[7]);
  sort(p[3], p[6]); sort(p[1], p[4]); sort(p[2], p[5]);
  sort(p[4], p[7]); sort(p[4], p[2]); sort(p[6], p[4]);
  sort(p[4], p[2]);
}

void MedianPlain(const BYTE* below, const BYTE* mid, const BYTE* above, BYTE* out, int first, int end) {
  for (int i = first; i < end; ++i) {
    // Offsets of 3 are the same channel of the left and right pixels, so the caller must give
    // first >= 3 and keep end + 3 within the row.
    BYTE v[9] = {below[i - 3], below[i], below[i + 3], mid[i - 3], mid[i],
                 mid[i + 3],   above[i - 3], above[i], above[i + 3]};
    Network(v, [](BYTE& a, BYTE& b) {
      const BYTE low = a < b ? a : b;
      b = a < b ? b : a;
      a = low;
    });
    out[i] = v[4];
  }
}

// N bytes at a time with vector minimums and maximums.
template <int N>
[[gnu::always_inline]] inline void MedianVectors(const BYTE* below, const BYTE* mid, const BYTE* above, BYTE* out,
                                                 int first, int end) {
  // Comparing these vectors gives a mask for each lane, so each ternary picks the minimum or
  // maximum lane by lane.
  typedef BYTE Bytes __attribute__((vector_size(N)));
  int i = first;
  for (; i + N <= end; i += N) {
    const BYTE* from[9] = {below + i - 3, below + i, below + i + 3, mid + i - 3,  mid + i,
                           mid + i + 3,   above + i - 3, above + i, above + i + 3};
    Bytes v[9];
    for (int k = 0; k < 9; ++k) std::memcpy(&v[k], from[k], N);
    Network(v, [](Bytes& a, Bytes& b) {
      const Bytes low = a < b ? a : b;
      b = a < b ? b : a;
      a = low;
    });
    std::memcpy(out + i, &v[4], N);
  }
  // Finishes the tail of fewer than N bytes. For first 3, end 40 and N 16, the vectors cover bytes
  // 3 .. 34 and this loop covers 35 .. 39.
  MedianPlain(below, mid, above, out, i, end);
}

// Only this function is compiled with AVX-512, so it runs only when RowStep() reports at least 64.
__attribute__((target("avx512f,avx512bw"))) void Median64(const BYTE* below, const BYTE* mid, const BYTE* above,
                                                          BYTE* out, int first, int end) {
  MedianVectors<64>(below, mid, above, out, first, end);
}

void Median16(const BYTE* below, const BYTE* mid, const BYTE* above, BYTE* out, int first, int end) {
  MedianVectors<16>(below, mid, above, out, first, end);
}

}  // namespace

void MedianOfNineRow(const BYTE* below, const BYTE* mid, const BYTE* above, BYTE* out, int first, int end) {
  const int step = RowStep();
#if defined(__x86_64__) || defined(__i386__)
  if (step >= 64) return Median64(below, mid, above, out, first, end);
#endif
  if (step >= 16) return Median16(below, mid, above, out, first, end);
  MedianPlain(below, mid, above, out, first, end);
}

}  // namespace engine
