// A tiny store written with the NDB writer and the LTP builders, read by libpff (python3-pypff):
// a root folder with many properties whose contents table lists many messages (rows in a
// subnode, long subjects spread over many heap pages), messages with a body too large for the
// heap, and attachments (an attachment table and attachment subnodes, one with its data in a
// subnode of its own).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "pst/ltp/pc_builder.h"
#include "pst/ltp/tc_builder.h"
#include "pst/ndb/file_writer.h"
#include "support/hand_written_stores.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace {

using namespace pst::ltp;
using namespace pst::ndb;
using test_support::ScratchFolder;

constexpr Nid kRootFolder = 0x122;
constexpr int kMessages = 300;
constexpr PropId kExtraProperties = 1200;

std::string bodyOf(int i) { return "Body " + std::to_string(i) + " " + std::string(static_cast<std::size_t>(i % 2 ? 5000 : 10), 'x'); }
std::string subjectOf(int i) { return "Message " + std::to_string(i) + " " + std::string(250, static_cast<char>('a' + i % 26)); }

// A message with two attachments: a small one in the heap, a large one in a subnode.
NodeContent messageNode(bool unicode, int i) {
    PropertyContextBuilder pc(unicode);
    pc.setUnicode(0x0037, subjectOf(i));
    pc.setUnicode(0x001A, "IPM.Note");
    pc.setUnicode(0x1000, bodyOf(i));
    NodeContent node = pc.build();
    TableContextBuilder attachments(unicode, {{0x0E20, kPtInt32}, {0x3704, kPtUnicode}, {0x3705, kPtInt32}});
    for (std::uint32_t k = 0; k < 2; ++k) {
        const Nid nid = makeNid(NidType::Attachment, 0x401 + k);
        const auto data = test_support::patterned(k == 0 ? 10 : 6000, static_cast<std::uint32_t>(i) * 2 + k);
        PropertyContextBuilder attachment(unicode);
        attachment.setInt32(0x3705, 1);  // by value
        attachment.setUnicode(0x3707, "file" + std::to_string(k));
        attachment.setBinary(0x3701, data);
        attachment.setInt32(0x0E20, static_cast<std::int32_t>(data.size()));
        node.subnodes.push_back({nid, attachment.build()});
        attachments.addRow(nid, {{0x0E20, int32Value(static_cast<std::int32_t>(data.size()))},
                                 {0x3704, unicodeValue("file" + std::to_string(k))},
                                 {0x3705, int32Value(1)}});
    }
    node.subnodes.push_back({0x671, std::move(attachments).build()});
    return node;
}

void writeTinyStore(const std::filesystem::path& path, bool unicode, CryptMethod crypt) {
    FileWriter writer(path, {unicode, crypt, 0});
    test_support::putStoreNode(writer);
    PropertyContextBuilder root(unicode);
    root.setUnicode(0x3001, "Root");
    root.setInt32(0x3602, kMessages);
    // More properties than eight heap pages hold, and enough that the BTH needs an index level:
    // libpff misreads a property context whose heap has more pages than that.
    for (PropId id = 0; id < kExtraProperties; ++id) {
        root.setBinary(static_cast<PropId>(0x6000 + id), test_support::patterned(100, id));
    }
    writer.putNode(kRootFolder, writer.writeNode(root.build()), kRootFolder);

    // Wide rows (the 8-byte columns stay empty), so that the row matrix takes several blocks.
    TableContextBuilder contents(unicode, {{0x0037, kPtUnicode}, {0x0E08, kPtInt32}, {0x0E06, kPtSysTime},
                                           {0x0039, kPtSysTime}, {0x3007, kPtSysTime}, {0x3008, kPtSysTime},
                                           {0x0E07, kPtInt64}, {0x1090, kPtInt64}, {0x0E17, kPtInt64}});
    for (int i = 0; i < kMessages; ++i) {
        const Nid nid = writer.allocateNid(NidType::NormalMessage);
        writer.putNode(nid, writer.writeNode(messageNode(unicode, i)), kRootFolder);
        contents.addRow(nid, {{0x0037, unicodeValue(subjectOf(i))}, {0x0E08, int32Value(1000 + i)}});
    }
    writer.putNode(kRootFolder + 0xB, writer.writeNode(TableContextBuilder(unicode, {{0x3001, kPtUnicode}}).build()), kRootFolder);
    const NodeContent table = std::move(contents).build();
    EXPECT_GT(table.subnodes.at(0).content.blocks.size(), 2u);
    writer.putNode(kRootFolder + 0xC, writer.writeNode(table), kRootFolder);
    writer.putNode(kRootFolder + 0xD, writer.writeNode(TableContextBuilder(unicode, {{0x001A, kPtUnicode}}).build()), kRootFolder);
    writer.close();
}

constexpr const char* kListScript = R"(
import sys, pypff
f = pypff.file()
f.open(sys.argv[1])
root = f.root_folder
properties = root.get_record_set(0)
last = properties.get_entry(properties.number_of_entries - 1)
print("ROOT", root.name, root.number_of_sub_messages, properties.number_of_entries, last.data[:4].hex() + last.data[-4:].hex())
for i in range(root.number_of_sub_messages):
    m = root.get_sub_message(i)
    body = m.plain_text_body.decode("utf-8") if m.plain_text_body else ""
    sizes = []
    for j in range(m.number_of_attachments):
        a = m.get_attachment(j)
        data = a.read_buffer(a.size)
        sizes.append("%d:%s%s" % (a.size, data[:4].hex(), data[-4:].hex()))
    print("MSG", m.subject, len(body), body[:8], " ".join(sizes))
)";

// What the script prints of an attachment: its size, then its first and last four bytes.
std::string attachmentSummary(const std::vector<std::uint8_t>& data) {
    static const char* digits = "0123456789abcdef";
    std::string out = std::to_string(data.size()) + ":";
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                          data.size() - 4, data.size() - 3, data.size() - 2, data.size() - 1}) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
    }
    return out;
}

std::string expectedLine(int i) {
    const std::string body = bodyOf(i);
    std::string line = "MSG " + subjectOf(i) + " " + std::to_string(body.size()) + " " + body.substr(0, 8);
    for (std::uint32_t k = 0; k < 2; ++k) {
        const auto attachment = test_support::patterned(k == 0 ? 10 : 6000, static_cast<std::uint32_t>(i) * 2 + k);
        line.append(" ").append(attachmentSummary(attachment));
    }
    return line;
}

class IndependentReader : public testing::TestWithParam<std::pair<bool, CryptMethod>> {};

TEST_P(IndependentReader, LibpffReadsFoldersMessagesAndAttachments) {
    if (test_support::RunTool("/usr/bin/python3 -c 'import pypff'").exitCode != 0) {
        GTEST_SKIP() << "python3-pypff is not installed";
    }
    ScratchFolder dir;
    const auto path = dir.file("tiny.pst");
    writeTinyStore(path, GetParam().first, GetParam().second);
    const auto script = dir.file("list.py");
    std::ofstream(script) << kListScript;
    const auto result = test_support::RunTool("/usr/bin/python3 " + test_support::Quoted(script) + " " +
                                               test_support::Quoted(path));
    ASSERT_EQ(result.exitCode, 0) << result.output;

    std::istringstream lines(result.output);
    std::string line;
    std::getline(lines, line);
    const auto last = test_support::patterned(100, kExtraProperties - 1);
    const std::string lastSummary = attachmentSummary(last).substr(4);
    EXPECT_EQ(line, "ROOT Root " + std::to_string(kMessages) + " " + std::to_string(kExtraProperties + 2) + " " + lastSummary);
    int seen = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line, expectedLine(seen));
        ++seen;
    }
    EXPECT_EQ(seen, kMessages);
}

INSTANTIATE_TEST_SUITE_P(Formats, IndependentReader,
                         testing::Values(std::pair{true, CryptMethod::Permute}, std::pair{true, CryptMethod::Cyclic},
                                         std::pair{false, CryptMethod::None}, std::pair{false, CryptMethod::Cyclic}));

}  // namespace
