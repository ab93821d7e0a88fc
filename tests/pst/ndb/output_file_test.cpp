#include "pst/ndb/output_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "pst/error.h"
#include "support/scratch_folder.h"

namespace pst::ndb {
namespace {

std::vector<std::uint8_t> contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A writer's pattern: mostly forward, now and then back into what was just written (a map page
// at the start of the stretch the bytes filled) or far back, in writes small and large, some of
// them blocks to be re-encoded on their way out, with a place settled now and then (which later
// writes may still go before). The file holds what the same writes give in memory, last write
// winning and each block re-encoded where it was written, however the buffer cut them, whether
// the buffers bypass the system's cache or go through it.
TEST(OutputFile, HoldsWhatTheWritesGaveInTheirOrder) {
    for (const auto caching : {OutputFile::Caching::BypassWherePossible, OutputFile::Caching::ThroughCache}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            const test_support::ScratchFolder scratch;
            const auto path = scratch.file("out.pst");
            std::vector<std::uint8_t> expected;
            {
                OutputFile file(path, false, caching);
                if (caching == OutputFile::Caching::ThroughCache) {
                    EXPECT_FALSE(file.bypassesCache());
                }
                std::mt19937 random(seed);
                std::uint64_t end = 0;
                for (int i = 0; i < 3000; ++i) {
                    std::vector<std::uint8_t> bytes(64 * (1 + random() % (random() % 8 == 0 ? 300 : 8)));
                    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
                    std::uint64_t at = end;
                    switch (random() % 12) {
                        case 0: at = end > 300000 ? end - 1 - random() % 300000 : 0; break;  // back a little
                        case 1: at = end > 0 ? random() % end : 0; break;                   // back far
                        case 2: at = end + 64 * (random() % 16); break;                      // past a gap
                        case 3: at = end + 70000 + random() % 200000; break;                 // far past
                        case 4: file.settledBefore(end > 4096 ? end - random() % 4096 : 0); break;
                        case 5: if (random() % 20 == 0) file.flush(); break;
                        default: break;
                    }
                    at -= at % 64;
                    if (random() % 6 == 0 && bytes.size() >= 64) {
                        const BlockRecode recode{CryptMethod::Permute, random(), CryptMethod::Cyclic, random(),
                                                 static_cast<std::uint32_t>(bytes.size() - 16),
                                                 static_cast<std::uint32_t>(bytes.size() - 12)};
                        const auto stored = std::span(bytes).first(recode.storedSize);
                        file.writeRecoded(at, stored, std::span(bytes).subspan(stored.size()), recode);
                        recodeBlock(bytes, recode);
                    } else {
                        file.write(at, bytes);
                    }
                    if (expected.size() < at + bytes.size()) expected.resize(at + bytes.size());
                    std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(at));
                    end = std::max<std::uint64_t>(end, at + bytes.size());
                }
                file.close();
            }
            EXPECT_TRUE(contentsOf(path) == expected) << "seed " << seed;
        }
    }
}

// A large write back over much of what was written, after a small one before it: it starts
// before the buffer and ends in it, and its part before the buffer is more than goes with one
// buffer, so that the buffer moves on in the middle of the write.
TEST(OutputFile, AWriteAcrossTheBufferStartLandsWhole) {
    for (const auto caching : {OutputFile::Caching::BypassWherePossible, OutputFile::Caching::ThroughCache}) {
        const test_support::ScratchFolder scratch;
        const auto path = scratch.file("out.pst");
        std::mt19937 random(7);
        auto randomBytes = [&](std::size_t size) {
            std::vector<std::uint8_t> bytes(size);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
            return bytes;
        };
        std::vector<std::uint8_t> expected = randomBytes(4 << 20);
        const auto early = randomBytes(100);
        const auto across = randomBytes(3 << 20);
        {
            OutputFile file(path, false, caching);
            file.write(0, expected);
            file.write(0, early);
            file.write(512 * 1024, across);
            file.close();
        }
        std::copy(early.begin(), early.end(), expected.begin());
        std::copy(across.begin(), across.end(), expected.begin() + 512 * 1024);
        EXPECT_TRUE(contentsOf(path) == expected);
    }
}

// The end of a store is settled by growing the file to the end of its last stretch: the bytes
// between are zeros, and a file is never cut below what was written to it.
TEST(OutputFile, GrowsWithZerosAndRefusesToShrink) {
    const test_support::ScratchFolder scratch;
    const auto path = scratch.file("out.pst");
    {
        OutputFile file(path, false);
        const std::vector<std::uint8_t> bytes(5000, 0xAB);
        file.write(0x4400, bytes);
        EXPECT_THROW(file.resize(0x4400 + 100), Error);
        file.resize(0x10000);
        file.write(0x200, std::vector<std::uint8_t>(10, 0xCD));  // after the growth: back to the start
        file.close();
    }
    auto expected = std::vector<std::uint8_t>(0x10000, 0);
    std::fill_n(expected.begin() + 0x4400, 5000, 0xAB);
    std::fill_n(expected.begin() + 0x200, 10, 0xCD);
    EXPECT_TRUE(contentsOf(path) == expected);
}

}  // namespace
}  // namespace pst::ndb
