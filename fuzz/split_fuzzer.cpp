// Runs a whole split through the run library on a byte string as its source. The first byte
// chooses the rule (size, date, sender, single, separate); the rest is the store. Every folder is
// selected; the size rule gets a small limit, the date rule a range over every date the rules
// accept, the sender rule the first sender of the store. The outputs go to a scratch folder that
// is removed afterwards.
//
// A run that stops early or reports failures is a clean refusal. A finding is a crash, a hang, an
// exception that leaves the run, a huge allocation, an output listed outside the output folder or
// anything written beside that folder, or an output the run listed as made that the check does
// not call sound.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_input.h"
#include "pst/check/file_check.h"
#include "runs/run_page.h"
#include "runs/sender_enumeration.h"
#include "runs/split_run.h"
#include "store/contract.h"
#include "store/store_error.h"

namespace {

constexpr std::uint64_t kSizeLimit = 64 * 1024;
constexpr std::int64_t kFirstSecond = 0;             // 1970-01-01
constexpr std::int64_t kLastSecond = 32503680000;    // 3000-01-01

class QuietPage : public runs::RunPage {
public:
    bool KeepRunning() override { return true; }
    void StartFolders(std::size_t) override {}
    void StartFolder(std::size_t, const std::string&) override {}
    void StartItems(std::uint32_t) override {}
    void ItemLine(const std::string&) override {}
    void ItemPosition(std::uint32_t) override {}
    void Finish(const runs::RunReport& finished) override { report = finished; }
    void StoppedEarly(const std::string&) override {}

    std::optional<runs::RunReport> report;
};

// Stops at the first sender found.
class FirstSender : public runs::SenderEnumerationObserver {
public:
    bool KeepRunning() override { return !address; }
    void OnNewSender(std::size_t, const runs::SenderPair& sender) override { address = sender.address; }
    void OnItemVisited(std::uint32_t, const std::string&) override {}

    std::optional<std::string> address;
};

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// The top folder's path (which selects every folder) and the first sender; nothing when the
// store cannot be opened, since the run would only be refused the same way.
bool ReadSelection(const std::string& source, runs::SplitRequest& request) {
    try {
        auto session = store::CreateSession();
        session->OpenPstFile(source, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
        const std::string top = session->StoreList()->MainStore()->TopFolder()->FolderPath();
        request.selectedFolders = {top};
        FirstSender sender;
        (void)runs::EnumerateSendersInSession(*session, {top}, sender);
        request.senderAddresses = {sender.address.value_or("nobody@example.com")};
        session->CloseSession();
        return true;
    } catch (const store::StoreError&) {
        return false;
    }
}

void CheckOutputs(const runs::RunReport& report, const std::filesystem::path& outputFolder) {
    for (const auto& output : report.outputs) {
        const std::filesystem::path path(output);
        if (path.parent_path() != outputFolder) Finding("output outside the output folder: " + output);
        if (!pst::check::checkFile(output, {}).sound()) Finding("the run made " + output + " but the check calls it damaged");
    }
}

// Everything the run wrote lies in the one output folder it made.
std::filesystem::path OnlyOutputFolder(const std::filesystem::path& scratch) {
    std::filesystem::path found;
    for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
        if (!found.empty() || !entry.is_directory()) Finding("the run wrote beside its output folder: " + entry.path().string());
        found = entry.path();
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || !fuzz::WriteInput(data + 1, size - 1)) return 0;
    runs::SplitRequest request;
    request.mode = static_cast<runs::SplitMode>(runs::kSplitBySize + data[0] % 5);
    request.sourcePath = fuzz::ScratchPath();
    if (!ReadSelection(request.sourcePath, request)) return 0;
    request.outputSizeLimit = kSizeLimit;
    request.dateRanges = {{kFirstSecond, kLastSecond}};

    const std::filesystem::path scratch = fuzz::ScratchPath("-split");
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directory(scratch);
    request.destination = scratch.string();
    QuietPage page;
    runs::RunSplit(page, request, [] { return store::CreateSession(); }, 0);
    if (page.report) {
        const auto outputFolder = OnlyOutputFolder(scratch);
        CheckOutputs(*page.report, outputFolder);
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
