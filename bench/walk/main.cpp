// bench_walk STORE.pst [--password-file F]
// Opens a store read-only through the store contract, reads every item of every folder below its
// top folder as completely as an exporting reader does, and prints what it read with items/s and
// MB/s (the file's size over the walk's wall time, comparable with a copy of the file).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/password_file.h"
#include "common/stopwatch.h"
#include "store/contract.h"
#include "store/store_error.h"
#include "walk/store_walk.h"

namespace {

struct Arguments {
    std::string store;
    std::optional<std::string> password;
};

std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--password-file" && i + 1 < argc) {
            arguments.password = cli::ReadPasswordFile(argv[++i]);
        } else if (arguments.store.empty() && argument.rfind("--", 0) != 0) {
            arguments.store = argument;
        } else {
            return std::nullopt;
        }
    }
    if (arguments.store.empty()) return std::nullopt;
    return arguments;
}

void printTally(const bench::WalkTally& tally, double seconds, std::uintmax_t fileBytes) {
    const double megabytes = static_cast<double>(fileBytes) / 1e6;
    const double items = static_cast<double>(tally.items);
    std::printf("folders        %llu (%llu failed)\n", static_cast<unsigned long long>(tally.folders),
                static_cast<unsigned long long>(tally.failedFolders));
    std::printf("items          %llu (%llu failed)\n", static_cast<unsigned long long>(tally.items),
                static_cast<unsigned long long>(tally.failedItems));
    std::printf("properties     %llu, %.1f MB of values\n",
                static_cast<unsigned long long>(tally.properties),
                static_cast<double>(tally.valueBytes) / 1e6);
    std::printf("recipients     %llu\n", static_cast<unsigned long long>(tally.recipients));
    std::printf("attachments    %llu, %.1f MB of data\n",
                static_cast<unsigned long long>(tally.attachments),
                static_cast<double>(tally.attachmentBytes) / 1e6);
    std::printf("checksum       %016llx\n", static_cast<unsigned long long>(tally.checksum));
    std::printf("seconds        %.3f\n", seconds);
    std::printf("items/s        %.0f\n", seconds > 0 ? items / seconds : 0.0);
    std::printf("MB/s           %.1f (file %.1f MB)\n", seconds > 0 ? megabytes / seconds : 0.0,
                megabytes);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Arguments> arguments;
    try {
        arguments = parseArguments(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_walk: %s\n", error.what());
        return 1;
    }
    if (!arguments) {
        std::fprintf(stderr, "usage: bench_walk STORE.pst [--password-file F]\n");
        return 2;
    }
    try {
        const bench::Stopwatch stopwatch;
        auto session = store::CreateSession();
        session->OpenPstFile(arguments->store, store::kOpenExisting, std::nullopt,
                             arguments->password, std::nullopt);
        const auto top = session->StoreList()->MainStore()->TopFolder();
        const bench::WalkTally tally = bench::walkStore(*top);
        session->CloseSession();
        printTally(tally, stopwatch.seconds(), std::filesystem::file_size(arguments->store));
        return tally.failedItems + tally.failedFolders == 0 ? 0 : 1;
    } catch (const store::StoreError& error) {
        std::fprintf(stderr, "bench_walk: %s (0x%08X)\n", error.what(), error.code());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_walk: %s\n", error.what());
    }
    return 1;
}
