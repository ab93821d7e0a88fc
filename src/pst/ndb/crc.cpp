#include "pst/ndb/crc.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUORAVEL_CRC_FOLDING 1
// 512-bit vectors only where the compiler keeps their stack slots aligned (not MinGW's).
#if !defined(_WIN32)
#define QUORAVEL_CRC_WIDE_FOLDING 1
#endif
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
// x^(128+-32) for the 16-byte fold, x^64 for the last fold, and the Barrett constant.
constexpr std::int64_t kFold64Low = 0x154442bd4, kFold64High = 0x1c6e41596;

// Goes on from four remainders standing for the 64 bytes before `p`; `size` is a multiple of 16.
QUORAVEL_FOLDING_TARGET std::uint32_t finishFolding(__m128i x1, __m128i x2, __m128i x3, __m128i x4,
                                                    const std::uint8_t* p, std::size_t size) {
    const __m128i fold64 = _mm_set_epi64x(kFold64High, kFold64Low);
    const __m128i fold16 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i last = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);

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

// Takes `size` of at least 64, a multiple of 16.
QUORAVEL_FOLDING_TARGET std::uint32_t crcByFolding(const std::uint8_t* p, std::size_t size, std::uint32_t initial) {
    const __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(initial)));
    return finishFolding(x1, load(p + 16), load(p + 32), load(p + 48), p + 64, size - 64);
}

bool canFold() {
    static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return supported;
}

#ifdef QUORAVEL_CRC_WIDE_FOLDING

#define QUORAVEL_WIDE_FOLDING_TARGET __attribute__((target("avx512f,vpclmulqdq,pclmul,sse4.1")))

QUORAVEL_WIDE_FOLDING_TARGET inline __m512i loadWide(const std::uint8_t* at) { return _mm512_loadu_si512(at); }

template <int kLane>
QUORAVEL_WIDE_FOLDING_TARGET inline __m128i lane(__m512i x) {
    return _mm512_maskz_extracti32x4_epi32(0xF, x, kLane);
}

QUORAVEL_WIDE_FOLDING_TARGET inline __m512i foldWide(__m512i x, __m512i k, __m512i next) {
    const __m512i lo = _mm512_clmulepi64_epi128(x, k, 0x00);
    const __m512i hi = _mm512_clmulepi64_epi128(x, k, 0x11);
    return _mm512_ternarylogic_epi64(lo, hi, next, 0x96);  // lo ^ hi ^ next
}

// The same folding four times as wide, where the processor multiplies 512 bits at once: 256
// bytes a step in four 512-bit remainders (x^(4*512+-32)), folded into one whose four lanes are
// the four remainders the narrow folding goes on from. Takes `size` of at least 256, a multiple
// of 16.
QUORAVEL_WIDE_FOLDING_TARGET std::uint32_t crcByWideFolding(const std::uint8_t* p, std::size_t size,
                                                            std::uint32_t initial) {
    const __m512i fold256 = _mm512_set_epi64(0x1322d1430, 0x11542778a, 0x1322d1430, 0x11542778a, 0x1322d1430,
                                             0x11542778a, 0x1322d1430, 0x11542778a);
    const __m512i fold64 = _mm512_set_epi64(kFold64High, kFold64Low, kFold64High, kFold64Low, kFold64High,
                                            kFold64Low, kFold64High, kFold64Low);
    const __m512i first = _mm512_inserti32x4(_mm512_setzero_si512(), _mm_cvtsi32_si128(static_cast<int>(initial)), 0);
    __m512i z1 = _mm512_xor_si512(loadWide(p), first);
    __m512i z2 = loadWide(p + 64), z3 = loadWide(p + 128), z4 = loadWide(p + 192);
    p += 256;
    size -= 256;
    for (; size >= 256; p += 256, size -= 256) {
        z1 = foldWide(z1, fold256, loadWide(p));
        z2 = foldWide(z2, fold256, loadWide(p + 64));
        z3 = foldWide(z3, fold256, loadWide(p + 128));
        z4 = foldWide(z4, fold256, loadWide(p + 192));
    }
    z1 = foldWide(z1, fold64, z2);
    z1 = foldWide(z1, fold64, z3);
    z1 = foldWide(z1, fold64, z4);
    return finishFolding(lane<0>(z1), lane<1>(z1), lane<2>(z1), lane<3>(z1), p, size);
}

bool canFoldWide() {
    static const bool supported = canFold() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
    return supported;
}

#endif  // QUORAVEL_CRC_WIDE_FOLDING

#endif  // QUORAVEL_CRC_FOLDING

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t initial) {
#ifdef QUORAVEL_CRC_FOLDING
    if (bytes.size() >= 64 && canFold()) {
        const std::size_t folded = bytes.size() / 16 * 16;
#ifdef QUORAVEL_CRC_WIDE_FOLDING
        const std::uint32_t crc = folded >= 256 && canFoldWide() ? crcByWideFolding(bytes.data(), folded, initial)
                                                                 : crcByFolding(bytes.data(), folded, initial);
#else
        const std::uint32_t crc = crcByFolding(bytes.data(), folded, initial);
#endif
        return crcByZlib(bytes.data() + folded, bytes.size() - folded, crc);
    }
#endif
    return crcByZlib(bytes.data(), bytes.size(), initial);
}

}  // namespace pst::ndb
