// Turns a row of colour numbers into RGB pixels, the board's hottest loop.
#include "qt/index_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PORTENO_SHUFFLE_ROWS 1
#endif

namespace porteno {

namespace {

void convertIndexRowPlain(const std::uint8_t* from, QRgb* to, int width, const ColourTable& table) {
  for (int x = 0; x < width; ++x) to[x] = table[from[x] & 0x0F];
}

}  // namespace

#ifdef PORTENO_SHUFFLE_ROWS

namespace {

// Sixteen entries fit one byte shuffle per colour channel: sixteen pixels
// take a handful of instructions instead of sixteen table loads.
__attribute__((target("ssse3"))) void convertIndexRowShuffle(const std::uint8_t* from, QRgb* to, int width,
                                                             const ColourTable& table) {
  alignas(16) std::uint8_t channel[4][16];
  for (int i = 0; i < 16; ++i) {
    const QRgb c = table[static_cast<std::size_t>(i)];
    for (int b = 0; b < 4; ++b) channel[b][i] = static_cast<std::uint8_t>(c >> (8 * b));
  }
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[0]));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[1]));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[2]));
  const __m128i alpha = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[3]));
  const __m128i low = _mm_set1_epi8(0x0F);
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i index = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)), low);
    const __m128i b = _mm_shuffle_epi8(blue, index);
    const __m128i g = _mm_shuffle_epi8(green, index);
    const __m128i r = _mm_shuffle_epi8(red, index);
    const __m128i a = _mm_shuffle_epi8(alpha, index);
    const __m128i bgLow = _mm_unpacklo_epi8(b, g);
    const __m128i bgHigh = _mm_unpackhi_epi8(b, g);
    const __m128i raLow = _mm_unpacklo_epi8(r, a);
    const __m128i raHigh = _mm_unpackhi_epi8(r, a);
    auto* out = reinterpret_cast<__m128i*>(to + x);
    _mm_storeu_si128(out, _mm_unpacklo_epi16(bgLow, raLow));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(bgLow, raLow));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
  }
  convertIndexRowPlain(from + x, to + x, width - x, table);
}

bool hasShuffle() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
  }();
  return has;
}

}  // namespace

void convertIndexRow(const std::uint8_t* from, QRgb* to, int width, const ColourTable& table) {
  if (width >= 16 && hasShuffle()) {
    convertIndexRowShuffle(from, to, width, table);
  } else {
    convertIndexRowPlain(from, to, width, table);
  }
}

#else

void convertIndexRow(const std::uint8_t* from, QRgb* to, int width, const ColourTable& table) {
  convertIndexRowPlain(from, to, width, table);
}

#endif

}  // namespace porteno
