// Sound files pass: every readable sample, and stores written by the engine's NDB writer in both
// formats and every encoding, with every kind of node and tree the writer makes. A file whose
// header is refused says why.

#include <gtest/gtest.h>

#include "pst/check/file_check.h"
#include "pst/error.h"
#include "pst/ltp/pc_builder.h"
#include "pst/ltp/tc_builder.h"
#include "pst/ndb/file_writer.h"
#include "pst/ndb/write_format.h"
#include "support/damaged_copy.h"
#include "support/hand_written_stores.h"
#include "support/samples.h"
#include "support/scratch_folder.h"

namespace {

using namespace pst::ndb;
using namespace pst::ltp;
using pst::check::CheckReport;
using pst::check::checkFile;
using pst::check::Severity;
using test_support::patterned;
using test_support::ScratchFolder;

std::string linesOf(const CheckReport& report) {
    std::string lines;
    for (const auto& problem : report.problems) lines += problem.text + "\n";
    return lines;
}

std::size_t warningsContaining(const CheckReport& report, const std::string& words) {
    std::size_t count = 0;
    for (const auto& problem : report.problems) {
        count += problem.severity == Severity::Warning && problem.text.find(words) != std::string::npos ? 1 : 0;
    }
    return count;
}

class SoundSample : public testing::TestWithParam<std::string> {};

TEST_P(SoundSample, HasNoErrors) {
    const CheckReport report = checkFile(test_support::SamplePath(GetParam()));
    EXPECT_TRUE(report.headerRead);
    EXPECT_EQ(report.errors, 0u) << linesOf(report);
    EXPECT_GT(report.nodes, 0u);
}

INSTANTIATE_TEST_SUITE_P(Samples, SoundSample, testing::ValuesIn(test_support::ReadableSamples()),
                         [](const testing::TestParamInfo<std::string>& test) {
                             return test_support::SampleTestName(test.param);
                         });

TEST(CheckSamples, BadHeaderIsRefusedWithItsReason) {
    const CheckReport report = checkFile(test_support::SamplePath("aspose-bad-header-crc.pst"));
    EXPECT_FALSE(report.sound());
    EXPECT_FALSE(report.headerRead);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].text, "header: the header fails its check (its first CRC does not match)");
}

// A block no node uses is space lost, not damage: one warning, and the file stays sound.
TEST(CheckSamples, UnreachableBlockIsAWarning) {
    const CheckReport report = checkFile(test_support::SamplePath("javalibpst-dist-list.pst"));
    EXPECT_TRUE(report.sound());
    EXPECT_EQ(warningsContaining(report, "no node uses it"), 1u) << linesOf(report);
}

// Some writers leave the density list unsealed: its CRC and signature 0. It only guides where new
// data goes, so the file is still sound, with a warning. (A list without entries has the CRC 0.)
TEST(CheckSamples, UnsealedDensityListIsAWarning) {
    test_support::DamagedCopy copy("aspose-source.pst");  // a Unicode file whose list has entries
    constexpr std::size_t kTrailer = 496;
    auto page = copy.readAt(kDensityListOffset, kPageSize);
    ASSERT_EQ(page[kTrailer], kPageDensityList);
    std::fill_n(page.begin() + kTrailer + 2, 2, 0);  // wSig
    std::fill_n(page.begin() + kTrailer + 4, 4, 0);  // dwCRC
    copy.writeAt(kDensityListOffset, page);
    const CheckReport report = checkFile(copy.path());
    EXPECT_TRUE(report.sound()) << linesOf(report);
    EXPECT_EQ(warningsContaining(report, "density list at offset 0x4200: fails its CRC"), 1u) << linesOf(report);
}

TEST(CheckSamples, MissingFileIsAnError) {
    EXPECT_THROW(checkFile("/nonexistent/quoravel-check.pst"), pst::Error);
}

struct Variant {
    bool unicode;
    CryptMethod crypt;
};

class SoundWrittenStore : public testing::TestWithParam<Variant> {
protected:
    ScratchFolder dir;
};

// A message with an attachment table and two attachments, one with its data in a subnode.
NodeContent messageNode(bool unicode, std::uint32_t i) {
    PropertyContextBuilder pc(unicode);
    pc.setUnicode(0x0037, "Message " + std::to_string(i));
    pc.setUnicode(0x1000, std::string(i % 2 ? 9000 : 10, 'x'));  // a body too large for the heap
    NodeContent node = pc.build();
    TableContextBuilder attachments(unicode, {{0x0E20, kPtInt32}});
    for (std::uint32_t k = 0; k < 2; ++k) {
        const Nid nid = makeNid(NidType::Attachment, 0x401 + k);
        PropertyContextBuilder attachment(unicode);
        attachment.setBinary(0x3701, patterned(k == 0 ? 10 : 6000, i * 2 + k));
        node.subnodes.push_back({nid, attachment.build()});
        attachments.addRow(nid, {{0x0E20, int32Value(k)}});
    }
    node.subnodes.push_back({0x671, std::move(attachments).build()});
    return node;
}

// The name-to-id map every store has (here without entries).
void putNameToIdMap(FileWriter& writer) {
    writer.putNode(kNidNameToIdMap, writer.writeNode(PropertyContextBuilder(writer.format().unicode).build()), 0);
}

// A store with every kind of node the writer makes: PCs and TCs (rows in the heap and in a
// subnode), data over an XBLOCK, subnodes under an SIBLOCK, a block no node uses, and enough
// nodes and blocks that both B-trees need branch pages.
void writeStore(const std::filesystem::path& path, const Variant& variant) {
    FileWriter writer(path, {variant.unicode, variant.crypt, 0});
    test_support::putStoreNode(writer);
    putNameToIdMap(writer);
    PropertyContextBuilder root(variant.unicode);
    root.setUnicode(0x3001, "Root");
    writer.putNode(kNidRootFolder, writer.writeNode(root.build()), kNidRootFolder);
    TableContextBuilder contents(variant.unicode, {{0x0037, kPtUnicode}, {0x0E08, kPtInt32}});
    for (std::uint32_t i = 0; i < 300; ++i) {
        const Nid nid = writer.allocateNid(NidType::NormalMessage);
        writer.putNode(nid, writer.writeNode(messageNode(variant.unicode, i)), kNidRootFolder);
        contents.addRow(nid, {{0x0E08, int32Value(i)}});
    }
    writer.putNode(kNidRootFolder + 0xC, writer.writeNode(std::move(contents).build()), kNidRootFolder);
    writer.putNode(makeNid(NidType::Ltp, 0x7000), writer.writeNodeData(patterned(5 * 8192, 1)), 0, 0);
    NodeContent manySubnodes;
    manySubnodes.blocks = {patterned(10, 2)};
    for (Nid i = 1; i <= 700; ++i) manySubnodes.subnodes.push_back({makeNid(NidType::Ltp, i), {{patterned(5, i)}, {}}});
    writer.putNode(makeNid(NidType::Ltp, 0x7001), writer.writeNode(manySubnodes), 0);
    writer.writeBlock(patterned(100, 3));  // used by no node
    writer.close();
}

TEST_P(SoundWrittenStore, HasNoErrors) {
    const auto path = dir.file("written.pst");
    writeStore(path, GetParam());
    const CheckReport report = checkFile(path);
    EXPECT_EQ(report.errors, 0u) << linesOf(report);
    EXPECT_EQ(report.unicode, GetParam().unicode);
    EXPECT_EQ(warningsContaining(report, "no node uses it"), 1u) << linesOf(report);
    EXPECT_EQ(report.warnings, 1u) << linesOf(report);
    EXPECT_GT(report.pages, 2u);
}

std::string variantName(const testing::TestParamInfo<Variant>& test) {
    static const char* crypts[] = {"None", "Permute", "Cyclic"};
    return std::string(test.param.unicode ? "Unicode" : "Ansi") + crypts[static_cast<int>(test.param.crypt)];
}

INSTANTIATE_TEST_SUITE_P(Variants, SoundWrittenStore,
                         testing::Values(Variant{true, CryptMethod::None}, Variant{true, CryptMethod::Permute},
                                         Variant{true, CryptMethod::Cyclic}, Variant{false, CryptMethod::None},
                                         Variant{false, CryptMethod::Permute}, Variant{false, CryptMethod::Cyclic}),
                         variantName);

// Past 32 MB a file has an FMap page, and node data of more than 1021 blocks an XXBLOCK.
TEST(CheckWrittenStore, LargeFileWithXXBlockAndFMapIsSound) {
    ScratchFolder dir;
    const auto path = dir.file("large.pst");
    {
        FileWriter writer(path, {true, CryptMethod::Cyclic, 0});
        test_support::putStoreNode(writer);
        putNameToIdMap(writer);
        writer.putNode(kNidRootFolder, writer.writeNode(PropertyContextBuilder(true).build()), kNidRootFolder);
        writer.putNode(makeNid(NidType::Ltp, 0x7000), writer.writeNodeData(patterned(33u << 20, 7)), 0, 0x122);
        writer.close();
    }
    const CheckReport report = checkFile(path);
    EXPECT_EQ(report.total(), 0u) << linesOf(report);
}

}  // namespace
