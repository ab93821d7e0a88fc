#pragma once
// Everything a split run needs, taken from the wizard's pages or the command line before it
// starts; the run owns its copy.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runs/date_range.h"
#include "runs/output_options.h"
#include "runs/split_mode.h"
#include "store/contract.h"

namespace runs {

struct SplitRequest {
    SplitMode mode = kSplitNotChosen;
    std::string sourcePath;
    std::string sourcePassword;                // empty: the source needs none
    std::vector<std::string> selectedFolders;  // folder paths of the source, in the user's order
    std::string destination;                   // an existing folder
    OutputOptions output;
    std::optional<std::string> profileName;    // attach the outputs to this profile when set
    std::vector<DateRange> dateRanges;         // mode 2
    std::vector<std::string> senderAddresses;  // mode 3
    std::uint64_t outputSizeLimit = 0;         // mode 1: the size the user chose for each output file
};

}  // namespace runs
