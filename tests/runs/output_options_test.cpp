// The format and encryption codes the outputs are created with.

#include "runs/output_options.h"

#include <gtest/gtest.h>

namespace {

// Three GiB is 3 * 1024^3 = 3221225472 bytes. One byte less still gives ANSI when it is asked for,
// while the exact limit gives Unicode. The size is passed as decimal text, so a number too long
// for 64 bits must count as large instead of failing or wrapping round.
TEST(FormatCode, AnsiOnlyForSourcesBelowThreeGiB) {
    const struct {
        bool ansi;
        const char* size;
        int code;
    } cases[] = {
        {false, "100", store::kCreateUnicode},
        {true, "3221225471", store::kCreateAnsi},
        {true, "3221225472", store::kCreateUnicode},
        {true, "", store::kCreateAnsi},
        {true, "99999999999999999999999", store::kCreateUnicode},  // past 64 bits: larger still
        {false, "", store::kCreateUnicode},
    };
    for (const auto& c : cases) EXPECT_EQ(runs::FormatCode(c.ansi, c.size), c.code) << c.ansi << " " << c.size;
}

TEST(EncryptionCode, TheCodeOfTheNamedKind) {
    EXPECT_EQ(runs::EncryptionCode(runs::Encryption::None), store::kEncryptNone);
    EXPECT_EQ(runs::EncryptionCode(runs::Encryption::Compressible), store::kEncryptCompressible);
    EXPECT_EQ(runs::EncryptionCode(runs::Encryption::Best), store::kEncryptBest);
}

}  // namespace
