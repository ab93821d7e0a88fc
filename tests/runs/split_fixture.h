#pragma once
// What the split tests share: a run page that records what the run showed and can stop it, and
// the items of a PST as libpff reads them (the independent judge).

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runs/run_page.h"
#include "support/run_tool.h"
#include "support/samples.h"
#include "support/scratch_folder.h"

namespace runs_test {

using test_support::SamplePath;
using test_support::ScratchFolder;

// Records every call; KeepRunning answers `keepRunning` (running by default).
class RecordingPage : public runs::RunPage {
public:
    std::function<bool()> keepRunning = [] { return true; };
    std::size_t folderCount = 0;
    std::vector<std::string> folderLines, itemLines;
    std::vector<std::uint32_t> itemBars;
    std::optional<runs::RunReport> report;
    std::optional<std::string> earlyStop;

    bool KeepRunning() override { return keepRunning(); }
    void StartFolders(std::size_t count) override { folderCount = count; }
    void StartFolder(std::size_t, const std::string& line) override { folderLines.push_back(line); }
    void StartItems(std::uint32_t count) override { itemBars.push_back(count); }
    void ItemLine(const std::string& line) override { itemLines.push_back(line); }
    void ItemPosition(std::uint32_t) override {}
    void Finish(const runs::RunReport& finished) override { report = finished; }
    void StoppedEarly(const std::string& message) override { earlyStop = message; }
};

using test_support::Quoted;
using test_support::RunTool;
using test_support::ToolResult;

// One item as libpff reads it, tab-separated: folder below the top, subject, sender name,
// sender address, delivery time, fallback date, read, sent (the stored size is the store's own
// and left out).
struct LibpffItem {
    std::vector<std::string> fields;
    const std::string& folder() const { return fields[0]; }
    const std::string& address() const { return fields[3]; }
    const std::string& delivery() const { return fields[4]; }
    const std::string& fallback() const { return fields[5]; }
    bool operator<(const LibpffItem& other) const { return fields < other.fields; }
    bool operator==(const LibpffItem& other) const { return fields == other.fields; }
};

// Every item below the top folder of `path`, sorted; an unreadable file fails the test.
inline std::vector<LibpffItem> LibpffItems(const std::string& path) {
    const auto result = RunTool("/usr/bin/python3 " + Quoted(QUORAVEL_PYPFF_ITEMS) + " " + Quoted(path));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<LibpffItem> items;
    std::size_t start = 0;
    while (start < result.output.size()) {
        const auto end = result.output.find('\n', start);
        const std::string line = result.output.substr(start, end - start);
        start = end == std::string::npos ? result.output.size() : end + 1;
        LibpffItem item;
        std::size_t from = 0;
        for (int field = 0; field < 9; ++field) {
            const auto tab = line.find('\t', from);
            if (field != 6) item.fields.push_back(line.substr(from, tab - from));  // 6: size
            from = tab == std::string::npos ? line.size() : tab + 1;
        }
        items.push_back(std::move(item));
    }
    std::sort(items.begin(), items.end());
    return items;
}

inline std::vector<LibpffItem> Where(const std::vector<LibpffItem>& items,
                                     const std::function<bool(const LibpffItem&)>& keep) {
    std::vector<LibpffItem> kept;
    std::copy_if(items.begin(), items.end(), std::back_inserter(kept), keep);
    return kept;
}

// The name a folder of readpst's export is counted under. readpst works on each folder in a
// process of its own, and of two like-named siblings, the one whose process makes its directory
// second gets the name with "1" added ("Contacts1"; a third, "2"): which one that is varies from
// run to run. So a numbered name beside a directory of the plain name counts as the plain name,
// and like-named siblings are counted together, as libpff's folder paths count them (a folder
// really named "Contacts1" beside a "Contacts" would be counted with it too).
inline std::string CountedFolderName(const std::filesystem::path& folder) {
    const std::string name = folder.filename().string();
    const auto plainLength = name.find_last_not_of("0123456789") + 1;  // 0 when all digits
    if (plainLength == 0 || plainLength == name.size() || name[plainLength] == '0') return name;
    const std::string plain = name.substr(0, plainLength);
    return std::filesystem::is_directory(folder.parent_path() / plain) ? plain : name;
}

// Messages per folder as readpst exports them (the folder below the top written as libpff's
// script writes it, each backslash doubled); readpst failing fails the test. The export goes to
// a scratch folder of its own, never beside the store: a sample's folder is not ours to write,
// and tests running at once read the same samples.
inline std::map<std::string, int> ReadpstCounts(const std::string& path) {
    namespace fs = std::filesystem;
    const test_support::ScratchFolder scratch;
    const std::string work = scratch.file("readpst");
    fs::create_directories(work);
    const auto result = RunTool("readpst -q -D -S -o " + Quoted(work) + " " + Quoted(path));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::map<std::string, int> counts;
    for (const auto& entry : fs::recursive_directory_iterator(work)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string folder;
        fs::path exported = work;
        const auto relative = fs::relative(entry.path().parent_path(), work);
        for (auto part = relative.begin(); part != relative.end(); ++part) {
            exported /= *part;
            if (part != relative.begin()) folder += "\\\\" + CountedFolderName(exported);  // the first: the store
        }
        ++counts[folder];
    }
    return counts;
}

// Whether readpst exports `expected` messages per folder. readpst does not always write the same
// files for the same store (an attachment named like another can take a message's place), so
// a store is judged by the best of three runs.
inline bool ReadpstAgrees(const std::string& path, const std::map<std::string, int>& expected) {
    for (int attempt = 0; attempt < 3; ++attempt)
        if (ReadpstCounts(path) == expected) return true;
    return false;
}

// Whether readpst exports as many messages per folder from `outputs` together as from `sources`
// together: readpst leaves some classes out (distribution lists, posts), so what it exports of
// the outputs is held against what it exports of the sources. The best of three runs is taken.
inline bool ReadpstExportsAlike(const std::vector<std::string>& outputs, const std::vector<std::string>& sources) {
    const auto together = [](const std::vector<std::string>& stores) {
        std::map<std::string, int> counts;
        for (const auto& store : stores)
            for (const auto& [folder, count] : ReadpstCounts(store)) counts[folder] += count;
        counts.erase("");
        return counts;
    };
    // readpst's exports of the sources vary as those of the outputs do: both are read anew.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (together(outputs) == together(sources)) return true;
    return false;
}

inline std::map<std::string, int> CountsByFolder(const std::vector<LibpffItem>& items) {
    std::map<std::string, int> counts;
    for (const auto& item : items) ++counts[item.folder()];
    return counts;
}

}  // namespace runs_test
