/*
 * Opens sample files and deliberately damaged copies through NodeDatabase and checks what the
 * header yields or which status refuses it. The accepting tests read header fields off an opened
 * database. Most of the refusing tests go through one helper that turns the thrown Error into a
 * Status, so a case is just a path and an expected status. Damage is done to a DamagedCopy:
 * editHeader keeps the header CRCs right, while writeAt leaves them as they are.
 */
#include "pst/ndb/header.h"

#include <gtest/gtest.h>

#include "pst/error.h"
#include "pst/ndb/node_database.h"
#include "support/damaged_copy.h"
#include "support/samples.h"

namespace pst::ndb {
namespace {

using test_support::DamagedCopy;
using test_support::SamplePath;

// Only pst::Error is turned into a status, so an exception of another type escapes and fails the
// test. The message is filled only when the open fails.
Status openStatus(const std::filesystem::path& path, std::string* message = nullptr) {
    try {
        NodeDatabase::open(path);
    } catch (const Error& e) {
        if (message) *message = e.what();
        return e.status();
    }
    // ADD_FAILURE does not leave the function, so a value must still be returned. No test here
    // expects NotAvailable, so the caller's comparison fails too.
    ADD_FAILURE() << path << " opened";
    return Status::NotAvailable;
}

TEST(Header, ReadsBothVariants) {
    const auto unicode = NodeDatabase::open(SamplePath("aspose-source.pst"));
    EXPECT_TRUE(unicode->unicode());
    EXPECT_EQ(unicode->header().version, 23);
    EXPECT_EQ(unicode->fileSize(), 1287168u);

    const auto ansi = NodeDatabase::open(SamplePath("pstsdk-test_ansi.pst"));
    EXPECT_FALSE(ansi->unicode());
    EXPECT_EQ(ansi->cryptMethod(), 1);
    EXPECT_LE(ansi->header().fileEof, ansi->fileSize());
}

// Version 36 is the 4 KiB layout of recent offline stores: the Unicode header, larger pages.
TEST(Header, ReadsTheLayoutWithLargePages) {
    const auto ost = NodeDatabase::open(SamplePath("pstextractor-outlookcom-pdf.ost"));
    EXPECT_EQ(ost->header().version, 36);
    EXPECT_TRUE(ost->header().largePages);
    EXPECT_TRUE(ost->header().ost);
    EXPECT_TRUE(ost->unicode());
    EXPECT_FALSE(NodeDatabase::open(SamplePath("aspose-source.pst"))->header().largePages);

    // A file of the 512-byte layout that claims version 36 opens, but its pages do not read.
    DamagedCopy copy("pstsdk-sample1.pst");
    // With the CRCs right again, the false version gets past the header check and the failure
    // comes only when node() needs a page.
    copy.editHeader([](auto& h) { h[10] = 36; });
    const auto claimed = NodeDatabase::open(copy.path());
    EXPECT_THROW(claimed->node(kNidMessageStore), Error);
}

TEST(Header, RefusesTheSampleWithWrongCrcs) {
    std::string message;
    EXPECT_EQ(openStatus(SamplePath("aspose-bad-header-crc.pst"), &message), Status::Corrupt);
    EXPECT_NE(message.find("the header fails its check"), std::string::npos) << message;
}

// Each edit is made on a copy whose header CRCs are then made right again, so that only the
// edited field is wrong.
TEST(Header, RefusesWhatItCannotRead) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> edit;
        Status status;
    };
    // All offsets are those of the Unicode header. Byte 190 is the seventh of the eight
    // little-endian bytes of the file size, so 0x7F there states at least 0x7F << 48 bytes.
    const std::vector<Case> cases = {
        {"magic", [](auto& h) { h[0] = 'X'; }, Status::NotPst},
        {"client magic", [](auto& h) { h[8] = 'A'; h[9] = 'B'; }, Status::NotPst},
        {"unknown version", [](auto& h) { h[10] = 99; }, Status::NotPst},
        {"unknown encoding", [](auto& h) { h[513] = 7; }, Status::Unsupported},
        {"file size beyond the end", [](auto& h) { h[190] = 0x7F; }, Status::Corrupt},
    };
    for (const auto& c : cases) {
        DamagedCopy copy("pstsdk-sample1.pst");
        copy.editHeader(c.edit);
        EXPECT_EQ(openStatus(copy.path()), c.status) << c.what;
    }
}

// Neither stored CRC lies in the bytes the other one covers, so flipping one bit of either breaks
// exactly one check. A reader that verified only one of them would pass one round and fail the
// other.
TEST(Header, RefusesEachCrcOfTheUnicodeHeader) {
    for (std::size_t crcAt : {4u, 524u}) {
        DamagedCopy copy("pstsdk-sample1.pst");
        auto bytes = copy.readAt(crcAt, 1);
        bytes[0] ^= 0x01;
        copy.writeAt(crcAt, bytes);
        EXPECT_EQ(openStatus(copy.path()), Status::Corrupt) << crcAt;
    }
}

TEST(Header, RefusesTruncatedAndForeignFiles) {
    // The first two sizes cut into the header itself, 600 keeps it but little else, and 200000
    // ends well short of the 1287168 bytes the file had.
    for (std::uint64_t size : {0u, 100u, 600u, 200000u}) {
        DamagedCopy copy("aspose-source.pst");
        copy.truncate(size);
        const Status status = openStatus(copy.path());
        EXPECT_TRUE(status == Status::NotPst || status == Status::Corrupt) << size;
    }
    DamagedCopy text("pstsdk-sample1.pst");
    text.writeAt(0, {'H', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(openStatus(text.path()), Status::NotPst);
    EXPECT_EQ(openStatus(SamplePath("no-such-file.pst")), Status::NotFound);
}

}  // namespace
}  // namespace pst::ndb
