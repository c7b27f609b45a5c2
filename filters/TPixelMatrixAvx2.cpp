// The AVX2 form of the pixel matrix's whole-weight evaluation: eight pixels at a time, their
// bytes widened to 16-bit lanes, weighted, summed, divided by a multiplication whose exactness
// the matrix checked against its table, and packed back with saturation to 0..255.
//
// This file includes no header with inline functions shared with other files, so nothing
// compiled here for AVX2 can stand in for code other files use.
#include <immintrin.h>

#include <cstdint>

#define PV_AVX2 __attribute__((target("avx2")))

namespace pv::filters::kernels {

namespace {

PV_AVX2 inline __m256i Load(const uint32_t *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }

// The weighted sum of one half of the bytes (as unpacked), limited below by 0, then divided.
PV_AVX2 inline __m256i Quotients(__m256i a, __m256i c, __m256i b, __m256i wa, __m256i wc, __m256i wb, __m256i magic,
                                 bool divide)
{
    __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, wa), _mm256_mullo_epi16(c, wc));
    sum = _mm256_max_epi16(_mm256_add_epi16(sum, _mm256_mullo_epi16(b, wb)), _mm256_setzero_si256());
    return divide ? _mm256_mulhi_epu16(sum, magic) : sum;
}

} // namespace

PV_AVX2 int32_t EvaluateShortAvx2(const uint32_t *above, const uint32_t *centre, const uint32_t *below, int32_t count,
                                  int16_t wAbove, int16_t wCentre, int16_t wBelow, uint16_t magic, uint32_t *out)
{
    const __m256i wa = _mm256_set1_epi16(wAbove), wc = _mm256_set1_epi16(wCentre), wb = _mm256_set1_epi16(wBelow);
    const __m256i m = _mm256_set1_epi16(int16_t(magic)), zero = _mm256_setzero_si256();
    const bool divide = magic != 0;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i a = Load(above + i), c = Load(centre + i), b = Load(below + i);
        const __m256i low = Quotients(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(c, zero),
                                      _mm256_unpacklo_epi8(b, zero), wa, wc, wb, m, divide);
        const __m256i high = Quotients(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(c, zero),
                                       _mm256_unpackhi_epi8(b, zero), wa, wc, wb, m, divide);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), _mm256_packus_epi16(low, high));
    }
    return i;
}

} // namespace pv::filters::kernels
