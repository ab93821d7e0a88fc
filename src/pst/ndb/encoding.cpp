#include "pst/ndb/encoding.h"

#include "pst/ndb/encoding_tables.h"

// Not with MinGW, whose GCC may put 64-byte registers on a stack it does not align for them.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#include <immintrin.h>
#define QUORAVEL_WIDE_SUBSTITUTE 1
#endif

namespace pst::ndb {

namespace {

#ifdef QUORAVEL_WIDE_SUBSTITUTE
// Every heap a copy opens is decoded: 64 bytes at a time, each looked up in the table's four
// quarters held in registers, take an eighth of the time of a look-up per byte.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::size_t substituteWide(
    std::span<std::uint8_t> bytes, const std::uint8_t (&table)[256]) {
    const __m512i low0 = _mm512_loadu_si512(table);
    const __m512i low1 = _mm512_loadu_si512(table + 64);
    const __m512i high0 = _mm512_loadu_si512(table + 128);
    const __m512i high1 = _mm512_loadu_si512(table + 192);
    std::size_t at = 0;
    for (; at + 64 <= bytes.size(); at += 64) {
        const __m512i x = _mm512_loadu_si512(bytes.data() + at);
        const __m512i low = _mm512_permutex2var_epi8(low0, x, low1);  // by the low 7 bits
        const __m512i high = _mm512_permutex2var_epi8(high0, x, high1);
        _mm512_storeu_si512(bytes.data() + at, _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high));
    }
    return at;
}

bool canSubstituteWide() {
    static const bool supported = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi");
    return supported;
}
#endif

void substitute(std::span<std::uint8_t> bytes, const std::uint8_t (&table)[256]) {
    std::size_t done = 0;
#ifdef QUORAVEL_WIDE_SUBSTITUTE
    if (bytes.size() >= 64 && canSubstituteWide()) done = substituteWide(bytes, table);
#endif
    for (auto& b : bytes.subspan(done)) b = table[b];
}

// Three rotors keyed by the low 32 bits of the BID, advanced once per byte.
void cyclic(std::span<std::uint8_t> bytes, Bid bid) {
    const auto key = static_cast<std::uint32_t>(bid);
    auto w = static_cast<std::uint16_t>(key ^ (key >> 16));
    for (auto& b : bytes) {
        const auto low = static_cast<std::uint8_t>(w);
        const auto high = static_cast<std::uint8_t>(w >> 8);
        std::uint8_t v = static_cast<std::uint8_t>(b + low);
        v = tables::kTableR[v];
        v = static_cast<std::uint8_t>(v + high);
        v = tables::kTableS[v];
        v = static_cast<std::uint8_t>(v - high);
        v = tables::kTableI[v];
        b = static_cast<std::uint8_t>(v - low);
        ++w;
    }
}

}  // namespace

void encodeBlock(std::span<std::uint8_t> bytes, CryptMethod method, Bid bid) {
    switch (method) {
    case CryptMethod::None: return;
    case CryptMethod::Permute: substitute(bytes, tables::kTableR); return;
    case CryptMethod::Cyclic: cyclic(bytes, bid); return;
    }
}

void decodeBlock(std::span<std::uint8_t> bytes, CryptMethod method, Bid bid) {
    switch (method) {
    case CryptMethod::None: return;
    case CryptMethod::Permute: substitute(bytes, tables::kTableI); return;
    case CryptMethod::Cyclic: cyclic(bytes, bid); return;
    }
}

}  // namespace pst::ndb
