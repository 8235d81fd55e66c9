// Turns rows of colour numbers into RGB pixels, the board's hottest loop.
#include "qt/index_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PORTENO_SHUFFLE_ROWS 1
#endif

namespace porteno {

namespace {

void convertPlain(const std::uint8_t* from, std::size_t fromStride, QRgb* to, std::size_t toStride, int width,
                  int rows, const ColourTable& table) {
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* const row = from + static_cast<std::size_t>(y) * fromStride;
    QRgb* const out = to + static_cast<std::size_t>(y) * toStride;
    for (int x = 0; x < width; ++x) out[x] = table[row[x] & 0x0F];
  }
}

#ifdef PORTENO_SHUFFLE_ROWS

// Sixteen entries fit one byte shuffle per colour channel: sixteen pixels
// take a handful of instructions instead of sixteen table loads.
__attribute__((target("ssse3"))) void convertShuffle(const std::uint8_t* from, std::size_t fromStride,
                                                     QRgb* to, std::size_t toStride, int width, int rows,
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
  const int whole = width - width % 16;
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* const row = from + static_cast<std::size_t>(y) * fromStride;
    QRgb* const out = to + static_cast<std::size_t>(y) * toStride;
    for (int x = 0; x < whole; x += 16) {
      const __m128i index = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), low);
      const __m128i b = _mm_shuffle_epi8(blue, index);
      const __m128i g = _mm_shuffle_epi8(green, index);
      const __m128i r = _mm_shuffle_epi8(red, index);
      const __m128i a = _mm_shuffle_epi8(alpha, index);
      const __m128i bgLow = _mm_unpacklo_epi8(b, g);
      const __m128i bgHigh = _mm_unpackhi_epi8(b, g);
      const __m128i raLow = _mm_unpacklo_epi8(r, a);
      const __m128i raHigh = _mm_unpackhi_epi8(r, a);
      auto* pixels = reinterpret_cast<__m128i*>(out + x);
      _mm_storeu_si128(pixels, _mm_unpacklo_epi16(bgLow, raLow));
      _mm_storeu_si128(pixels + 1, _mm_unpackhi_epi16(bgLow, raLow));
      _mm_storeu_si128(pixels + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
      _mm_storeu_si128(pixels + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
    for (int x = whole; x < width; ++x) out[x] = table[row[x] & 0x0F];
  }
}

bool hasShuffle() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
  }();
  return has;
}

#endif

}  // namespace

void convertIndexRows(const std::uint8_t* from, std::size_t fromStride, QRgb* to, std::size_t toStride,
                      int width, int rows, const ColourTable& table) {
#ifdef PORTENO_SHUFFLE_ROWS
  if (width >= 16 && hasShuffle()) {
    convertShuffle(from, fromStride, to, toStride, width, rows, table);
    return;
  }
#endif
  convertPlain(from, fromStride, to, toStride, width, rows, table);
}

}  // namespace porteno
