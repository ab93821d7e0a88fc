#include "pst/ndb/crc.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUORAVEL_CRC_FOLDING 1
#endif

namespace pst::ndb {

namespace {

// zlib inverts the value before and after; inverting around its call leaves the plain CRC.
std::uint32_t crcByZlib(const std::uint8_t* p, std::size_t left, std::uint32_t initial) {
    uLong crc = ~initial & 0xFFFFFFFFu;
    while (left > 0) {
        const auto step = static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX));
        crc = ::crc32(crc, p, step);
        p += step;
        left -= step;
    }
    return static_cast<std::uint32_t>(~crc & 0xFFFFFFFFu);
}

#ifdef QUORAVEL_CRC_FOLDING

#define QUORAVEL_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

QUORAVEL_FOLDING_TARGET inline __m128i load(const std::uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x's two halves times k's, added to what comes next.
QUORAVEL_FOLDING_TARGET inline __m128i fold(__m128i x, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

// Carry-less multiplication folds the data 64 bytes at a time into four 128-bit remainders,
// folds those into one, and reduces it to 32 bits (Barrett); several times faster than zlib's
// tables, and every byte a copy reads and writes passes through here. The constants are powers
// of x modulo the bit-reflected polynomial 0x1DB710641: x^(4*128+-32) for the 64-byte fold,
// x^(128+-32) for the 16-byte fold, x^64 for the last fold, and the Barrett constant. Takes
// `size` of at least 64, a multiple of 16.
QUORAVEL_FOLDING_TARGET std::uint32_t crcByFolding(const std::uint8_t* p, std::size_t size, std::uint32_t initial) {
    const __m128i fold64 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i fold16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i last = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(initial)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    size -= 64;
    for (; size >= 64; p += 64, size -= 64) {
        x1 = fold(x1, fold64, load(p));
        x2 = fold(x2, fold64, load(p + 16));
        x3 = fold(x3, fold64, load(p + 32));
        x4 = fold(x4, fold64, load(p + 48));
    }
    x1 = fold(x1, fold16, x2);
    x1 = fold(x1, fold16, x3);
    x1 = fold(x1, fold16, x4);
    for (; size >= 16; p += 16, size -= 16) x1 = fold(x1, fold16, load(p));

    // 128 bits to 64, then to 32 with the Barrett reduction.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, fold16, 0x10));
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), last, 0x00));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

bool canFold() {
    static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return supported;
}

#endif

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t initial) {
#ifdef QUORAVEL_CRC_FOLDING
    if (bytes.size() >= 64 && canFold()) {
        const std::size_t folded = bytes.size() / 16 * 16;
        const std::uint32_t crc = crcByFolding(bytes.data(), folded, initial);
        return crcByZlib(bytes.data() + folded, bytes.size() - folded, crc);
    }
#endif
    return crcByZlib(bytes.data(), bytes.size(), initial);
}

}  // namespace pst::ndb
