// Item by item, what the contract reads must be what libpff (python3-pypff) reads from the same
// file: subjects, senders, dates, sizes and flags, in the same folders and order.

#include "store/contract.h"
#include "store/store_error.h"
#include "support/open_sample.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <sstream>

using test_support::OpenSample;
using test_support::ReadBytes;
using test_support::SamplePath;

namespace {

const std::string kPython = "/usr/bin/python3";

// Keeps spaces and shell characters in a path literal. The text must not hold a single quote
// itself, as that would end the quoting.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

bool PypffAvailable() {
    // The status is 0 only if the interpreter ran and the import worked, so a missing Python and a
    // missing module both lead to a skip.
    return std::system((kPython + " -c 'import pypff' >/dev/null 2>&1").c_str()) == 0;
}

std::string RunPypff(const std::string& sample) {
    const std::filesystem::path script = QUORAVEL_PYPFF_ITEMS;
    const auto command = kPython + " " + Quoted(script.string()) + " " + Quoted(SamplePath(sample));
    std::string output;
    // Reads until fread gives 0, appending just the n bytes received, since the last block is
    // usually shorter than the buffer. pclose waits for the script and returns its status, so a
    // script that breaks off halfway fails here as well as in the comparison.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            output.append(buffer.data(), n);
        EXPECT_EQ(::pclose(pipe), 0) << command;
    }
    return output;
}

// Tabs separate the fields and line feeds the items, so neither may appear raw in a value. The
// backslash is doubled to keep a real tab apart from the two characters "\t"; the path \Inbox thus
// prints as \\Inbox. The script has to escape in the same way.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// libpff lists a folder's messages by NID, the contract in the contents table's row order: the
// lines are compared as sorted lists, each line being one item with its folder path.
std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A value the item lacks reads as "-", as the script prints it.
template <class Read>
std::string OrDash(Read read) {
    try {
        return std::to_string(read());
    } catch (const store::StoreError& error) {
        // Only "not found" means the value is absent. Any other code marks the test failed, though
        // the line is still completed with a dash.
        EXPECT_EQ(error.code(), 0x8004010Fu) << error.description();
        return "-";
    }
}

void DescribeItems(const store::Folder& folder, const std::string& topPath, std::ostream& out) {
    const auto items = folder.FolderItems();
    // Drops the store's own name: under the top path \\Outlook, \\Outlook\Inbox becomes \Inbox and
    // the top folder's path becomes empty. The same topPath is handed down unchanged to every
    // level.
    const auto path = folder.FolderPath().substr(topPath.size());
    for (std::uint32_t i = 1; i <= items->Count(); ++i) {
        const auto item = items->At(i);
        out << Escape(path) << '\t' << Escape(item->ItemSubject()) << '\t'
            << Escape(item->SenderName()) << '\t' << Escape(item->SenderEmailAddress()) << '\t'
            << OrDash([&] { return item->ItemPrimaryDate(); }) << '\t'
            << OrDash([&] { return item->ItemFallbackDate(); }) << '\t'
            << OrDash([&] { return item->ItemSize(); }) << '\t'
            << (item->ItemFlagA() ? "read" : "unread") << '\t'
            << (item->ItemFlagB() ? "sent" : "unsent") << '\n';
    }
    const auto subfolders = folder.SubFolders();
    for (std::uint32_t i = 1; i <= subfolders->Count(); ++i)
        DescribeItems(*subfolders->At(i), topPath, out);
}

struct OracleCase {
    const char* sample;
    // Given to the contract only; the script receives just the file's path.
    std::optional<std::string> password;
};

class AgreesWithLibpff : public ::testing::TestWithParam<OracleCase> {};

TEST_P(AgreesWithLibpff, ItemByItem) {
    if (!PypffAvailable()) GTEST_SKIP() << kPython << " cannot import pypff (install python3-pypff)";
    const auto& c = GetParam();
    // Taken before either reader touches the file, for the check at the end that reading left it
    // unchanged.
    const auto before = ReadBytes(SamplePath(c.sample));

    std::ostringstream ours;
    {
        // The inner block closes and releases the session before the script opens the same file
        // and the bytes are compared again.
        const auto session = OpenSample(c.sample, c.password);
        const auto top = session->StoreList()->MainStore()->TopFolder();
        DescribeItems(*top, top->FolderPath(), ours);
        session->CloseSession();
    }
    EXPECT_EQ(SortedLines(ours.str()), SortedLines(RunPypff(c.sample)));
    EXPECT_EQ(ReadBytes(SamplePath(c.sample)), before) << "the source changed";
}

INSTANTIATE_TEST_SUITE_P(
    Samples, AgreesWithLibpff,
    ::testing::Values(OracleCase{"aspose-source.pst", {}}, OracleCase{"aspose-PersonalStorageFile.pst", {}},
                      OracleCase{"aspose-passwordprotectedPST.pst", "Password1"},
                      OracleCase{"javalibpst-dist-list.pst", {}}, OracleCase{"outlookpstrs-Empty.pst", {}},
                      OracleCase{"pstsdk-sample1.pst", {}}, OracleCase{"pstsdk-submessage.pst", {}},
                      OracleCase{"pstsdk-test_ansi.pst", "test"},
                      OracleCase{"pstsdk-test_unicode.pst", "test"}),
    [](const auto& param) {
        std::string name = param.param.sample;
        // Test names may hold only letters, digits and underscores, so "aspose-source.pst" becomes
        // "aspose_source_pst". The cast is needed because isalnum is undefined for negative char
        // values.
        for (auto& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
