// Runs bench_generate on a small store and reads it back through the store contract and libpff:
// the item count asked for, a file within a tenth of the size asked for, dozens of folders and
// one that holds over half of the items, many senders, dates over years, every subject its own,
// attachment sizes that vary, the same store for the same seed, and an existing file left alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "store/contract.h"
#include "store/store_error.h"

namespace {

namespace fs = std::filesystem;

struct Listed {
    std::string folder;
    std::string subject;
    std::string sender;
    store::FileTime date = 0;
    std::int64_t size = 0;
    bool operator==(const Listed&) const = default;
};

std::vector<Listed> listStore(const fs::path& path, std::size_t& folders) {
    auto session = store::CreateSession();
    session->OpenPstFile(path.string(), store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    std::vector<Listed> listed;
    folders = 0;
    std::vector<std::shared_ptr<store::Folder>> pending{session->StoreList()->MainStore()->TopFolder()};
    while (!pending.empty()) {
        const auto folder = pending.back();
        pending.pop_back();
        ++folders;
        const auto items = folder->FolderItems();
        for (std::uint32_t i = 1; i <= items->Count(); ++i) {
            const auto item = items->At(i);
            listed.push_back({folder->FolderPath(), item->ItemSubject(), item->SenderEmailAddress(),
                              item->ItemPrimaryDate(), item->ItemSize()});
        }
        const auto subfolders = folder->SubFolders();
        for (std::uint32_t i = 1; i <= subfolders->Count(); ++i) pending.push_back(subfolders->At(i));
    }
    session->CloseSession();
    return listed;
}

class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("bench-generator-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int generate(const fs::path& out, int items, const std::string& bytes, int seed) const {
        const std::string command = std::string(BENCH_GENERATE) + " '" + out.string() + "' --items " +
                                    std::to_string(items) + " --target-bytes " + bytes + " --seed " +
                                    std::to_string(seed) + " > /dev/null 2>&1";
        return std::system(command.c_str());
    }

    fs::path dir_;
};

TEST_F(GeneratorTest, StoreHasTheItemsFoldersSendersAndDatesAskedFor) {
    const fs::path out = dir_ / "a.pst";
    ASSERT_EQ(generate(out, 400, "8M", 7), 0);
    std::size_t folders = 0;
    const auto listed = listStore(out, folders);
    ASSERT_EQ(listed.size(), 400U);
    EXPECT_GE(folders, 40U);
    std::set<std::string> subjects, senders;
    std::map<std::string, std::size_t> perFolder;
    std::set<std::int64_t> sizes;
    store::FileTime first = listed.front().date, last = first;
    for (const auto& item : listed) {
        subjects.insert(item.subject);
        senders.insert(item.sender);
        ++perFolder[item.folder];
        sizes.insert(item.size);
        first = std::min(first, item.date);
        last = std::max(last, item.date);
    }
    EXPECT_EQ(subjects.size(), listed.size());
    EXPECT_GE(senders.size(), 50U);
    EXPECT_GE(perFolder.size(), 30U);
    std::size_t largest = 0;
    for (const auto& [folder, count] : perFolder) largest = std::max(largest, count);
    EXPECT_GT(largest, listed.size() / 2);
    // Copies alone would repeat the 39 sample items' sizes.
    EXPECT_GE(sizes.size(), 100U);
    constexpr store::FileTime kTicksPerYear = 315576000000000;
    EXPECT_GE(last - first, 10 * kTicksPerYear);
    const double asked = 8 << 20;
    EXPECT_NEAR(static_cast<double>(fs::file_size(out)), asked, asked / 10);
}

TEST_F(GeneratorTest, SameSeedSameStoreAndLibpffReadsEveryItem) {
    const fs::path a = dir_ / "a.pst", b = dir_ / "b.pst";
    ASSERT_EQ(generate(a, 150, "2M", 3), 0);
    ASSERT_EQ(generate(b, 150, "2M", 3), 0);
    std::size_t foldersA = 0, foldersB = 0;
    EXPECT_EQ(listStore(a, foldersA), listStore(b, foldersB));
    EXPECT_EQ(foldersA, foldersB);

    const fs::path count = dir_ / "count.txt";
    const std::string script =
        "import pypff,sys\n"
        "f=pypff.file(); f.open(sys.argv[1])\n"
        "def n(fo): return fo.number_of_sub_messages + sum(n(s) for s in fo.sub_folders)\n"
        "print(n(f.root_folder))\n";
    std::ofstream(dir_ / "count.py") << script;
    const std::string command = "/usr/bin/python3 '" + (dir_ / "count.py").string() + "' '" + a.string() +
                                "' > '" + count.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int counted = 0;
    std::ifstream(count) >> counted;
    EXPECT_EQ(counted, 150);
}

TEST_F(GeneratorTest, ExistingFileIsRefusedAndKept) {
    const fs::path out = dir_ / "taken.pst";
    std::ofstream(out) << "not mine";
    EXPECT_NE(generate(out, 10, "1M", 1), 0);
    std::string kept;
    std::getline(std::ifstream(out), kept);
    EXPECT_EQ(kept, "not mine");
}

}  // namespace
