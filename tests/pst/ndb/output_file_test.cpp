#include "pst/ndb/output_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "support/scratch_folder.h"

namespace pst::ndb {
namespace {

std::vector<std::uint8_t> contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A writer's pattern: mostly forward, now and then back into what was just written (a map page
// at the start of the stretch the bytes filled) or far back, in writes small and large. The file
// holds what the same writes give in memory, last write winning, however the buffer cut them.
TEST(OutputFile, HoldsWhatTheWritesGaveInTheirOrder) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        const test_support::ScratchFolder scratch;
        const auto path = scratch.file("out.pst");
        std::vector<std::uint8_t> expected;
        {
            OutputFile file(path, false);
            std::mt19937 random(seed);
            std::uint64_t end = 0;
            for (int i = 0; i < 3000; ++i) {
                std::vector<std::uint8_t> bytes(64 * (1 + random() % (random() % 8 == 0 ? 300 : 8)));
                for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
                std::uint64_t at = end;
                switch (random() % 10) {
                    case 0: at = end > 300000 ? end - 1 - random() % 300000 : 0; break;  // back a little
                    case 1: at = end > 0 ? random() % end : 0; break;                   // back far
                    case 2: at = end + 64 * (random() % 16); break;                      // past a gap
                    default: break;
                }
                at -= at % 64;
                file.write(at, bytes);
                if (expected.size() < at + bytes.size()) expected.resize(at + bytes.size());
                std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(at));
                end = std::max<std::uint64_t>(end, at + bytes.size());
            }
            file.close();
        }
        EXPECT_TRUE(contentsOf(path) == expected) << "seed " << seed;
    }
}

}  // namespace
}  // namespace pst::ndb
