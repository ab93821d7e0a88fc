#include "pst/ndb/read_ahead_ring.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pst::ndb {
namespace {

// Fills a room with bytes that tell where in the file they come from.
void fill(ReadAheadRing& ring, std::uint64_t start, std::size_t size) {
    const auto room = ring.room(size);
    ASSERT_EQ(room.size(), size);
    for (std::size_t i = 0; i < size; ++i) room[i] = static_cast<std::uint8_t>((start + i) * 7);
    ring.filled(start, room);
}

bool holds(ReadAheadRing& ring, std::uint64_t offset, std::size_t size) {
    const auto found = ring.find(offset, size);
    if (found.size() != size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        if (found[i] != static_cast<std::uint8_t>((offset + i) * 7)) return false;
    }
    return true;
}

// Stretches are found whole or not at all; as the ring goes round, the newest take the room of
// the oldest, and a room handed out holds nothing until it is filled.
TEST(ReadAheadRing, KeepsTheNewestStretchesAsItGoesRound) {
    ReadAheadRing ring;
    constexpr std::size_t kStretch = ReadAheadRing::kBytes / 4 - 1000;  // four fit, with room left
    for (std::uint64_t i = 0; i < 4; ++i) fill(ring, i * 0x1000000, kStretch);
    EXPECT_TRUE(holds(ring, 0, 512));
    EXPECT_TRUE(holds(ring, 3 * 0x1000000 + kStretch - 512, 512));
    EXPECT_FALSE(holds(ring, 3 * 0x1000000 + kStretch - 512, 513));  // runs past its end
    EXPECT_FALSE(holds(ring, 0x800000, 16));                          // between stretches

    const auto room = ring.room(kStretch);  // goes round: takes the place of the first stretch
    EXPECT_FALSE(holds(ring, 0, 512));
    EXPECT_TRUE(holds(ring, 0x1000000, 512));
    std::fill(room.begin(), room.end(), 0);
    EXPECT_FALSE(holds(ring, 0x9000000, 16));  // not filled yet
    ring.filled(0x9000000, room);
    EXPECT_TRUE(ring.find(0x9000000, 16).size() == 16);

    fill(ring, 0xA000000, 2 * kStretch);  // the second and third go for it; the fourth stays
    EXPECT_FALSE(holds(ring, 0x1000000, 512));
    EXPECT_FALSE(holds(ring, 0x2000000, 512));
    EXPECT_TRUE(holds(ring, 0x3000000, 512));
    EXPECT_TRUE(holds(ring, 0xA000000 + 2 * kStretch - 100, 100));
}

}  // namespace
}  // namespace pst::ndb
