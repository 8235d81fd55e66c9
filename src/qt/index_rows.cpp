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

// Sixteen 32-bit entries fill one 512-bit register: a permute picks each
// pixel's colour by the low four bits of its number, sixteen at a time.
__attribute__((target("avx512f"))) void convertPermute16(const std::uint8_t* from, std::size_t fromStride,
                                                         QRgb* to, std::size_t toStride, int width, int rows,
                                                         const ColourTable& table) {
  const __m512i colours = _mm512_loadu_si512(table.data());
  constexpr __mmask16 kAll = 0xFFFF;
  const int whole = width - width % 16;
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* const row = from + static_cast<std::size_t>(y) * fromStride;
    QRgb* const out = to + static_cast<std::size_t>(y) * toStride;
    for (int x = 0; x < whole; x += 16) {
      // The zero-masked forms: g++ 12 warns of the plain ones' undefined start.
      const __m512i index =
          _mm512_maskz_cvtepu8_epi32(kAll, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
      _mm512_storeu_si512(out + x, _mm512_maskz_permutexvar_epi32(kAll, index, colours));
    }
    for (int x = whole; x < width; ++x) out[x] = table[row[x] & 0x0F];
  }
}

// Eight pixels at a time: one permute from each half of the table, the
// fourth bit of the number choosing between them.
__attribute__((target("avx2"))) void convertPermute8(const std::uint8_t* from, std::size_t fromStride,
                                                     QRgb* to, std::size_t toStride, int width, int rows,
                                                     const ColourTable& table) {
  const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.data()));
  const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.data() + 8));
  const __m256i fourth = _mm256_set1_epi32(8);
  const int whole = width - width % 8;
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* const row = from + static_cast<std::size_t>(y) * fromStride;
    QRgb* const out = to + static_cast<std::size_t>(y) * toStride;
    for (int x = 0; x < whole; x += 8) {
      const __m256i index = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x)));
      const __m256i low = _mm256_permutevar8x32_epi32(lower, index);
      const __m256i high = _mm256_permutevar8x32_epi32(upper, index);
      const __m256i pick = _mm256_cmpeq_epi32(_mm256_and_si256(index, fourth), fourth);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_blendv_epi8(low, high, pick));
    }
    for (int x = whole; x < width; ++x) out[x] = table[row[x] & 0x0F];
  }
}

#endif

}  // namespace

bool rowConversionRuns(RowConversion kind) {
#ifdef PORTENO_SHUFFLE_ROWS
  __builtin_cpu_init();
  switch (kind) {
    case RowConversion::Plain:
      return true;
    case RowConversion::Shuffle:
      return __builtin_cpu_supports("ssse3") != 0;
    case RowConversion::Permute8:
      return __builtin_cpu_supports("avx2") != 0;
    case RowConversion::Permute16:
      return __builtin_cpu_supports("avx512f") != 0;
  }
  return false;
#else
  return kind == RowConversion::Plain;
#endif
}

namespace {

RowConversion fastest() {
  for (const RowConversion kind :
       {RowConversion::Permute16, RowConversion::Permute8, RowConversion::Shuffle}) {
    if (rowConversionRuns(kind)) return kind;
  }
  return RowConversion::Plain;
}

}  // namespace

void convertIndexRowsWith(RowConversion kind, const std::uint8_t* from, std::size_t fromStride, QRgb* to,
                          std::size_t toStride, int width, int rows, const ColourTable& table) {
  switch (kind) {
#ifdef PORTENO_SHUFFLE_ROWS
    case RowConversion::Shuffle:
      convertShuffle(from, fromStride, to, toStride, width, rows, table);
      return;
    case RowConversion::Permute8:
      convertPermute8(from, fromStride, to, toStride, width, rows, table);
      return;
    case RowConversion::Permute16:
      convertPermute16(from, fromStride, to, toStride, width, rows, table);
      return;
#endif
    default:
      convertPlain(from, fromStride, to, toStride, width, rows, table);
      return;
  }
}

void convertIndexRows(const std::uint8_t* from, std::size_t fromStride, QRgb* to, std::size_t toStride,
                      int width, int rows, const ColourTable& table) {
  static const RowConversion best = fastest();
  // Below a vector's width the plain loop is all there is.
  const RowConversion kind = width >= 16 ? best : RowConversion::Plain;
  convertIndexRowsWith(kind, from, fromStride, to, toStride, width, rows, table);
}

}  // namespace porteno
