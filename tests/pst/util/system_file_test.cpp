// The engine's files on each platform (run on Linux and, cross-built, under Wine): new files
// never take a name that stands, positioned reads and writes reach past 4 GiB, the finished file
// takes its name without replacing one, and paths in any script or past 260 characters work.

#include "pst/util/system_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "pst/error.h"
#include "pst/util/new_file.h"
#include "pst/util/utf8_path.h"
#include "support/scratch_folder.h"

namespace {

using pst::util::SystemFile;
namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Read(const SystemFile& file, std::uint64_t offset, std::size_t size) {
    std::vector<std::uint8_t> out(size);
    const auto got = file.readAt(offset, out);
    return got < 0 ? "(failed)" : std::string(out.begin(), out.begin() + got);
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SystemFile, NewFilesNeverTakeANameThatStands) {
    test_support::ScratchFolder scratch;
    const fs::path folder = scratch.path();
    Write(folder / "file", "kept");
    fs::create_directory(folder / "folder");
    std::vector<std::string> taken = {"file", "folder"};
#ifndef _WIN32  // a link to nowhere; making links on Windows needs a privilege
    fs::create_symlink(folder / "nowhere", folder / "link");
    taken.push_back("link");
#endif
    for (const auto& name : taken) {
        SystemFile file;
        EXPECT_FALSE(file.createNew(folder / name, false)) << name;
        EXPECT_TRUE(pst::util::lastSystemError().nameTaken) << name;
        EXPECT_THROW(pst::util::createPartialFile(folder / name, false), pst::Error) << name;
    }
    EXPECT_EQ(Contents(folder / "file"), "kept");
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

TEST(SystemFile, PositionedReadsAndWritesPastFourGibibytes) {
    test_support::ScratchFolder scratch;
    const fs::path path = fs::path(scratch.path()) / "large";
    constexpr std::uint64_t kFar = (5ull << 30) + 3;
    SystemFile file;
    ASSERT_TRUE(file.createNew(path, false));
    ASSERT_TRUE(file.writeAt(kFar, Bytes("tail")));
    ASSERT_TRUE(file.writeAt(10, Bytes("head")));
    ASSERT_TRUE(file.close());

    SystemFile reader;
    ASSERT_TRUE(reader.openForReading(path));
    EXPECT_TRUE(reader.isRegularFile());
    EXPECT_EQ(reader.size(), kFar + 4);
    EXPECT_EQ(Read(reader, kFar, 4), "tail");
    EXPECT_EQ(Read(reader, 10, 4), "head");
    EXPECT_EQ(Read(reader, 0, 2), std::string(2, '\0'));
    EXPECT_EQ(Read(reader, kFar + 4, 4), "");  // the end
    EXPECT_EQ(Read(reader, kFar + 2, 4), "il");
}

TEST(SystemFile, AFolderOpensButIsNoRegularFile) {
    test_support::ScratchFolder scratch;
    SystemFile file;
    const bool opened = file.openForReading(scratch.path());
    EXPECT_TRUE(!opened || !file.isRegularFile());
    SystemFile missing;
    EXPECT_FALSE(missing.openForReading(fs::path(scratch.path()) / "missing"));
    EXPECT_TRUE(pst::util::lastSystemError().notFound);
}

TEST(PartialFile, TakesItsNameOnlyWhenTheNameIsFree) {
    test_support::ScratchFolder scratch;
    const fs::path target = fs::path(scratch.path()) / "new.pst";
    auto partial = pst::util::createPartialFile(target, true);
    ASSERT_TRUE(partial.file.writeAt(0, Bytes("whole")));
    ASSERT_TRUE(partial.file.close());
    EXPECT_FALSE(fs::exists(target));

    Write(target, "someone else's");
    try {
        pst::util::publishPartialFile(partial.path, target);
        FAIL() << "published over a file";
    } catch (const pst::Error& e) {
        EXPECT_EQ(e.status(), pst::Status::Exists);
    }
    EXPECT_EQ(Contents(target), "someone else's");
    EXPECT_EQ(Contents(partial.path), "whole");

    fs::remove(target);
    pst::util::publishPartialFile(partial.path, target);
    EXPECT_EQ(Contents(target), "whole");
    EXPECT_FALSE(fs::exists(partial.path));
}

// A name in two scripts, and folders deep enough that their files lie past 260 characters,
// where Windows wants the extended form of a path.
TEST(Utf8Path, NamesInAnyScriptAndLongPathsWork) {
    test_support::ScratchFolder scratch;
    const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
    std::string deep = scratch.path();
    std::vector<std::string> levels;  // removed one by one at the end: remove_all takes no long path on Windows
    for (int i = 0; i < 6; ++i) {
        deep += separator + "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0-" + std::string(40, 'x') + std::to_string(i);
        levels.push_back(deep);
    }
    const std::array<std::string, 2> folders = {scratch.path() + separator + "\xC3\x85sa", deep};
    const std::string name = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.pst";  // Пример.pst
    for (const auto& folder : folders) {
        const std::string text = folder + separator + name;
        EXPECT_EQ(pst::util::utf8Of(pst::util::pathFromUtf8(text)), text);
        fs::create_directories(pst::util::pathFromUtf8(folder));
        SystemFile file;
        ASSERT_TRUE(file.createNew(pst::util::pathFromUtf8(text), false)) << pst::util::lastSystemError().text;
        ASSERT_TRUE(file.writeAt(0, Bytes("pst")));
        ASSERT_TRUE(file.close());
        if (folder.size() < 200) {  // the file has its name on disk (MinGW lists no long folder)
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(pst::util::pathFromUtf8(folder)))
                found.push_back(pst::util::utf8Of(entry.path().filename()));
            EXPECT_EQ(found, std::vector<std::string>{name});
        }
        SystemFile reader;
        ASSERT_TRUE(reader.openForReading(pst::util::pathFromUtf8(text)));
        EXPECT_EQ(Read(reader, 0, 3), "pst");
    }
    EXPECT_GT(deep.size(), 260u);
    std::error_code ignored;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        fs::remove(pst::util::pathFromUtf8(*level + separator + name), ignored);
        fs::remove(pst::util::pathFromUtf8(*level), ignored);
    }
}

}  // namespace
