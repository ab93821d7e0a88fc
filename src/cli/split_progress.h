#pragma once
// The command line's run page: progress on standard error (one bar redrawn in place on a
// terminal, nothing otherwise), Ctrl-C as Stop, and what the run ended with kept for the exit.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "runs/run_page.h"

namespace cli {

class SplitProgress : public runs::RunPage {
public:
    SplitProgress(std::ostream& err, bool drawBar) : err_(err), drawBar_(drawBar) {}

    bool KeepRunning() override;
    void StartFolders(std::size_t folderCount) override;
    void StartFolder(std::size_t position, const std::string& line) override;
    void StartItems(std::uint32_t count) override;
    void ItemLine(const std::string&) override {}
    void ItemPosition(std::uint32_t position) override;
    void Finish(const runs::RunReport& report) override;
    void StoppedEarly(const std::string& message) override;

    bool stopped() const { return stopped_; }
    const std::optional<runs::RunReport>& report() const { return report_; }
    const std::optional<std::string>& earlyStop() const { return earlyStop_; }

private:
    void Draw();
    void EndBar();

    std::ostream& err_;
    bool drawBar_;
    bool stopped_ = false;
    std::size_t folders_ = 0, folder_ = 0;
    std::uint32_t items_ = 0, item_ = 0;
    int drawnPercent_ = -1;
    std::optional<runs::RunReport> report_;
    std::optional<std::string> earlyStop_;
};

}  // namespace cli
