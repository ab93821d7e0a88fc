#include "pst/ndb/encoding.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <string_view>

#include "pst/ltp/property_context.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/encoding_tables.h"
#include "pst/ndb/node_database.h"
#include "support/damaged_copy.h"
#include "support/samples.h"

namespace pst::ndb {
namespace {

std::vector<std::uint8_t> allByteValues() {
    std::vector<std::uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

std::span<const std::uint8_t> ascii(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Crc, MatchesKnownValues) {
    EXPECT_EQ(crc32(ascii("Password1")), 0x11A89DA7u);  // the protected sample's check value
    EXPECT_EQ(crc32({}), 0u);
    EXPECT_EQ(crc32(ascii("word1"), crc32(ascii("Pass"))), crc32(ascii("Password1")));
}

// The CRC a bit at a time, as the format defines it: the reference for the fast paths, which
// take different routes for short data, for whole 256-, 64- and 16-byte runs and for what is left.
std::uint32_t crcBitByBit(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

TEST(Crc, EveryLengthAndStartAgreesWithTheBitwiseDefinition) {
    std::vector<std::uint8_t> bytes(8192 + 77);
    std::uint32_t seed = 12345;
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    // Past 2 * 256 + 64 + 16, so that each fast path meets every way of ending.
    for (std::size_t size = 0; size <= 700; ++size) {
        for (const std::uint32_t initial : {0u, 0xFFFFFFFFu, 0x12345678u}) {
            const auto part = std::span<const std::uint8_t>(bytes).subspan(size % 13, size);
            ASSERT_EQ(crc32(part, initial), crcBitByBit(part, initial)) << size << " " << initial;
        }
    }
    for (const std::size_t size : {4096u, 8176u, 8192u + 77u})
        EXPECT_EQ(crc32(std::span(bytes).first(size)), crcBitByBit(std::span(bytes).first(size), 0)) << size;
}

TEST(Encoding, PermutationRoundTripsEveryByte) {
    auto bytes = allByteValues();
    encodeBlock(bytes, CryptMethod::Permute, 0x44);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4)),
              (std::vector<std::uint8_t>{0x41, 0x36, 0x13, 0x62}));
    decodeBlock(bytes, CryptMethod::Permute, 0x44);
    EXPECT_EQ(bytes, allByteValues());
}

// Every length and start, so that both the bytes taken 64 at a time and the rest after them are
// looked up in the table.
TEST(Encoding, PermutationOfAnyStretchIsTheTableLookUp) {
    std::vector<std::uint8_t> source(600);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    for (std::size_t start = 0; start < 3; ++start) {
        for (std::size_t size = 0; size + start <= source.size(); size += size < 140 ? 1 : 61) {
            const std::span<const std::uint8_t> part(source.data() + start, size);
            std::vector<std::uint8_t> bytes(part.begin(), part.end());
            encodeBlock(bytes, CryptMethod::Permute, 0);
            for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(bytes[i], tables::kTableR[part[i]]) << start << " " << size << " " << i;
            decodeBlock(bytes, CryptMethod::Permute, 0);
            ASSERT_EQ(bytes, std::vector<std::uint8_t>(part.begin(), part.end())) << start << " " << size;
        }
    }
}

TEST(Encoding, CyclicRoundTripsAndDependsOnTheBid) {
    auto first = allByteValues();
    auto second = allByteValues();
    encodeBlock(first, CryptMethod::Cyclic, 0x1234'0000'0044);
    encodeBlock(second, CryptMethod::Cyclic, 0x48);
    EXPECT_NE(first, allByteValues());
    EXPECT_NE(first, second);
    decodeBlock(first, CryptMethod::Cyclic, 0x1234'0000'0044);
    EXPECT_EQ(first, allByteValues());
}

// Every property of every node, as read.
std::map<std::pair<Nid, ltp::PropId>, std::vector<std::uint8_t>> allProperties(const NodeDatabase& db) {
    std::map<std::pair<Nid, ltp::PropId>, std::vector<std::uint8_t>> out;
    db.forEachNode([&](Nid nid, Nid) {
        const auto type = nidType(nid);
        if (type != NidType::NormalFolder && type != NidType::NormalMessage && nid != kNidMessageStore) return;
        const ltp::PropertyContext pc(db.node(nid));
        for (auto id : pc.propertyIds()) out[{nid, id}] = pc.get(id)->bytes;
    });
    return out;
}

// A copy re-encoded with each method reads the same as the sample (an independent reader agrees
// on these copies too).
TEST(Encoding, StoresInEveryEncodingReadTheSame) {
    const auto original = allProperties(*NodeDatabase::open(test_support::SamplePath("aspose-source.pst")));
    ASSERT_GT(original.size(), 1000u);
    for (std::uint8_t method : {std::uint8_t{0}, std::uint8_t{2}}) {
        test_support::DamagedCopy copy("aspose-source.pst");
        copy.reencode(method);
        const auto db = NodeDatabase::open(copy.path());
        EXPECT_EQ(db->cryptMethod(), method);
        EXPECT_EQ(allProperties(*db), original) << int(method);
    }
}

}  // namespace
}  // namespace pst::ndb
