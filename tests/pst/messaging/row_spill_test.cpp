// The temporary file of contents rows: reads in the order of writing, out of it, and between
// appends all give back what was written.

#include "pst/messaging/row_spill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pst::messaging::RowSpill;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(RowSpill, ReadsBackInAnyOrderBetweenAppends) {
    RowSpill spill;
    std::vector<RowSpill::Ref> refs;
    std::vector<std::vector<std::uint8_t>> written;
    auto append = [&](const std::string& text) {
        written.push_back(bytesOf(text + std::string(text.size() * 97, '.')));
        refs.push_back(spill.appendBytes(written.back()));
    };
    auto expect = [&](std::size_t i) { EXPECT_EQ(spill.readBytes(refs[i]), written[i]) << i; };
    for (const char* text : {"alpha", "beta", "gamma", "delta"}) append(text);
    for (std::size_t i = 0; i < 4; ++i) expect(i);  // in order: no seeks between them
    expect(2);
    expect(3);
    append("epsilon");  // after reads, the append goes to the end all the same
    expect(4);
    expect(0);
    expect(1);
    append("zeta");
    expect(5);
    expect(1);
}

}  // namespace
