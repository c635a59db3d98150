/*
 * Copies bytes with stores that bypass the caches on x86, using 512-bit streaming stores where the
 * processor supports them and four 128-bit ones per 64-byte line otherwise. On other processors it
 * is a plain memcpy. Only the destination is aligned; the source is read unaligned.
 */
#include "model/image/StreamingStores.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZANTHORP_STREAMING 1
#endif

namespace layer_memory {

#ifdef ZANTHORP_STREAMING
namespace {

__attribute__((target("avx512f"))) void StreamLines512(BYTE* to, const BYTE* from, std::size_t lines) {
  for (std::size_t i = 0; i < lines; ++i, to += 64, from += 64)
    _mm512_stream_si512(reinterpret_cast<__m512i*>(to), _mm512_loadu_si512(from));
}

void StreamLines128(BYTE* to, const BYTE* from, std::size_t lines) {
  for (std::size_t i = 0; i < lines; ++i, to += 64, from += 64)
    for (int k = 0; k < 64; k += 16)
      _mm_stream_si128(reinterpret_cast<__m128i*>(to + k),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
}

bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f");
  return has;
}

}  // namespace
#endif

void StreamCopy(BYTE* to, const BYTE* from, std::size_t bytes) {
#ifdef ZANTHORP_STREAMING
  // Bytes up to the next 64-aligned destination address: a destination at 40 mod 64 gives 24, an
  // aligned one gives 0.
  const std::size_t head = (64 - (reinterpret_cast<std::uintptr_t>(to) & 63)) & 63;
  // A copy shorter than the head plus one whole line is left to the memcpy below.
  if (bytes >= head + 64) {
    std::memcpy(to, from, head);
    to += head, from += head, bytes -= head;
    const std::size_t lines = bytes / 64;
    if (HasAvx512())
      StreamLines512(to, from, lines);
    else
      StreamLines128(to, from, lines);
    to += lines * 64, from += lines * 64, bytes -= lines * 64;
  }
#endif
  // The tail of fewer than 64 bytes, or the whole copy where nothing was streamed.
  std::memcpy(to, from, bytes);
}

void StreamFence() {
#ifdef ZANTHORP_STREAMING
  _mm_sfence();
#endif
}

}  // namespace layer_memory
