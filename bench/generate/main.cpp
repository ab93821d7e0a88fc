// bench_generate OUT.pst --items N --target-bytes B [--seed S] [--samples DIR]
// Builds a large, realistic Unicode store through the engine's writing side: dozens of folders,
// N items copied from the sample stores and varied (subjects, many senders, dates over fourteen
// years, attachments of varied sizes) so that the items' sizes add up to about B bytes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <vector>

#include "common/stopwatch.h"
#include "generate/arguments.h"
#include "generate/folder_plan.h"
#include "generate/sample_pool.h"
#include "generate/varied_copy.h"
#include "store/store_error.h"

#ifndef QUORAVEL_SAMPLES_DIR
#define QUORAVEL_SAMPLES_DIR "../shared/samples"
#endif

namespace {

constexpr std::uint32_t kPeople = 480;
constexpr double kLargestItem = 48.0 * 1024 * 1024;
constexpr std::int64_t kFirstDate = 129698496000000000;  // 2012-01-01 00:00 UTC
constexpr std::int64_t kLastDate = 134116992000000000;   // 2026-01-01 00:00 UTC
constexpr double kSizeSpread = 1.4;  // sigma of the log-normal item sizes: many small, a few huge
constexpr double kMailShare = 0.92;  // a mailbox is mostly mail, whatever the samples hold
// What the file holds for an item beyond its values: its heap and table pages, its contents-table
// row and index entries (a fixed part), block trailers and padding (a part that grows with the
// values). Fitted on generated stores of 10000 items averaging 6 KB and 44 KB of values.
constexpr std::uint64_t kFileBytesPerItem = 1500;
constexpr double kFileShareOfValues = 0.05;

std::uint64_t fileBytesFor(std::uint64_t values) {
    return values + kFileBytesPerItem + static_cast<std::uint64_t>(kFileShareOfValues * static_cast<double>(values));
}

bool isMail(const std::string& messageClass) { return messageClass.rfind("IPM.Note", 0) == 0; }

class ItemMaker {
public:
    ItemMaker(const bench::GenerateArguments& arguments, const bench::SamplePool& pool,
              bench::FolderPlan& plan)
        : arguments_(arguments), pool_(pool), plan_(plan), random_(arguments.seed) {
        for (std::size_t i = 0; i < pool.items().size(); ++i)
            (isMail(pool.items()[i].messageClass) ? mail_ : other_).push_back(i);
        smallest_.assign(pool.items().size(), 0);
    }

    void makeItem(std::uint64_t serial) {
        const std::uint64_t wanted = wantedBytes(serial);
        const std::size_t picked = pickSample(wanted);
        const bench::SampleItem& sample = pool_.items()[picked];
        store::Folder& folder = plan_.folderFor(sample.messageClass, random_);
        const auto target = folder.FolderItems()->NewItem(sample.messageClass);
        const std::uint64_t size = bench::copyVaried(*sample.item, *target, variation(serial, wanted));
        learnSmallest(picked, wanted, size);
        bytes_ += fileBytesFor(size != 0 ? size : static_cast<std::uint64_t>(std::max<std::int64_t>(0, sample.size)));
        target->ItemFlagA(random_() % 5 != 0);   // a fifth unread
        target->ItemFlagB(random_() % 50 != 0);  // a few drafts never sent
        target->SaveItem();
    }

    std::uint64_t bytes() const { return bytes_; }

private:
    // A sample of the kind drawn that can come down to the wanted size; when none can, the one
    // that comes nearest. Without this the few samples whose bodies alone are larger than the
    // mean wanted size would carry the store far past its target.
    std::size_t pickSample(std::uint64_t wanted) {
        const bool mail = other_.empty() ||
                          (!mail_.empty() && std::bernoulli_distribution(kMailShare)(random_));
        const auto& kind = mail ? mail_ : other_;
        std::vector<std::size_t> fitting;
        for (const std::size_t position : kind)
            if (smallest_[position] <= wanted) fitting.push_back(position);
        if (fitting.empty())
            return *std::min_element(kind.begin(), kind.end(), [&](std::size_t a, std::size_t b) {
                return smallest_[a] < smallest_[b];
            });
        return fitting[random_() % fitting.size()];
    }

    // A copy that stayed well above what was wanted shows how small that sample can get.
    void learnSmallest(std::size_t position, std::uint64_t wanted, std::uint64_t size) {
        if (size <= wanted + wanted / 4) return;
        auto& smallest = smallest_[position];
        smallest = smallest == 0 ? size : std::min(smallest, size);
    }

    bench::Variation variation(std::uint64_t serial, std::uint64_t wanted) {
        bench::Variation result;
        result.subject = bench::subjectFor(serial, random_);
        // A few people write most of the mail.
        const double u = std::uniform_real_distribution<double>(0, 1)(random_);
        result.sender = bench::personAt(static_cast<std::uint32_t>(u * u * kPeople));
        result.date = std::uniform_int_distribution<std::int64_t>(kFirstDate, kLastDate)(random_);
        result.wantedBytes = wanted;
        result.fillSeed = random_();
        return result;
    }

    // What is still missing of the target, spread over the items still to make, drawn log-normal.
    // Past the target every item is made as small as its sample allows (1 byte wanted).
    std::uint64_t wantedBytes(std::uint64_t serial) {
        const std::uint64_t remainingItems = arguments_.items - serial + 1;
        const std::uint64_t planned = bytes_ + remainingItems * kFileBytesPerItem;
        if (arguments_.targetBytes <= planned) return 1;
        const double mean = static_cast<double>(arguments_.targetBytes - planned) /
                            static_cast<double>(remainingItems) / (1 + kFileShareOfValues);
        const double z = std::normal_distribution<double>(0, 1)(random_);
        const double drawn = mean * std::exp(kSizeSpread * z - kSizeSpread * kSizeSpread / 2);
        return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::min(drawn, kLargestItem)));
    }

    const bench::GenerateArguments& arguments_;
    const bench::SamplePool& pool_;
    bench::FolderPlan& plan_;
    std::mt19937_64 random_;
    std::vector<std::size_t> mail_;   // positions in the pool
    std::vector<std::size_t> other_;
    std::vector<std::uint64_t> smallest_;  // by position in the pool; 0 until a copy shows it
    std::uint64_t bytes_ = 0;  // the items' values plus what the file adds for each
};

void generate(const bench::GenerateArguments& arguments) {
    const bench::Stopwatch stopwatch;
    const bench::SamplePool pool(arguments.samples);
    auto session = store::CreateSession();
    session->OpenPstFile(arguments.output, store::kCreateUnicode, std::string("Benchmark store"),
                         std::nullopt, std::nullopt);
    bench::FolderPlan plan(*session->StoreList()->MainStore()->TopFolder());
    ItemMaker maker(arguments, pool, plan);
    for (std::uint64_t serial = 1; serial <= arguments.items; ++serial) {
        maker.makeItem(serial);
        if (serial % 5000 == 0)
            std::fprintf(stderr, "%llu items, %.0f MB, %.0f s\n", static_cast<unsigned long long>(serial),
                         static_cast<double>(maker.bytes()) / 1e6, stopwatch.seconds());
    }
    session->CloseSession();
    std::printf("%s: %llu items from %zu sample items in %zu folders, %.1f MB planned, file %.1f MB, %.1f s\n",
                arguments.output.c_str(), static_cast<unsigned long long>(arguments.items),
                pool.items().size(), plan.folderCount(), static_cast<double>(maker.bytes()) / 1e6,
                static_cast<double>(std::filesystem::file_size(arguments.output)) / 1e6,
                stopwatch.seconds());
}

}  // namespace

int main(int argc, char** argv) {
    const auto arguments = bench::parseGenerateArguments(argc, argv, QUORAVEL_SAMPLES_DIR);
    if (!arguments) {
        std::fprintf(stderr,
                     "usage: bench_generate OUT.pst --items N --target-bytes B[K|M|G] [--seed S] "
                     "[--samples DIR]\n");
        return 2;
    }
    try {
        generate(*arguments);
        return 0;
    } catch (const store::StoreError& error) {
        std::fprintf(stderr, "bench_generate: %s (0x%08X)\n", error.what(), error.code());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_generate: %s\n", error.what());
    }
    return 1;
}
