#include "cli/split_progress.h"

#include <algorithm>
#include <ostream>

#include "cli/interrupt.h"

namespace cli {
namespace {

constexpr int kBarWidth = 30;

}  // namespace

bool SplitProgress::KeepRunning() {
    if (InterruptStops::Interrupted()) stopped_ = true;
    return !stopped_;
}

void SplitProgress::StartFolders(std::size_t folderCount) { folders_ = folderCount; }

void SplitProgress::StartFolder(std::size_t position, const std::string&) {
    folder_ = position;
    items_ = item_ = 0;
    drawnPercent_ = -1;
    Draw();
}

void SplitProgress::StartItems(std::uint32_t count) {
    items_ = count;
    item_ = 0;
    Draw();
}

void SplitProgress::ItemPosition(std::uint32_t position) {
    item_ = position;
    Draw();
}

// "[#########.....................]  30%  folder 2 of 5": the share of the selected folders done,
// the current folder counted by its items. A size split counts the items of the whole store.
void SplitProgress::Draw() {
    if (!drawBar_ || (folders_ == 0 && items_ == 0)) return;
    const double inFolder = items_ == 0 ? 0.0 : std::min(1.0, static_cast<double>(item_) / items_);
    const double done = folders_ == 0 ? inFolder
                                      : (static_cast<double>(folder_ == 0 ? 0 : folder_ - 1) + inFolder) /
                                            static_cast<double>(folders_);
    const int percent = static_cast<int>(done * 100);
    if (percent == drawnPercent_) return;
    drawnPercent_ = percent;
    const int filled = percent * kBarWidth / 100;
    err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << percent << "%";
    if (folders_ != 0) err_ << "  folder " << folder_ << " of " << folders_;
    err_ << std::flush;
}

void SplitProgress::EndBar() {
    if (drawBar_ && drawnPercent_ >= 0) err_ << '\n';
    drawnPercent_ = -1;
}

void SplitProgress::Finish(const runs::RunReport& report) {
    EndBar();
    report_ = report;
}

void SplitProgress::StoppedEarly(const std::string& message) {
    EndBar();
    earlyStop_ = message;
}

}  // namespace cli
