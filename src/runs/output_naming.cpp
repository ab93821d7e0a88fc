/*
 * Names the folder and the files a run writes. CreateOutputFolder makes a folder of its own from
 * the destination, a prefix and the time stamp, and ChooseOutputName then looks for a free file
 * name inside a given folder. The folder is claimed by creating it, whereas a file name is only
 * checked and not reserved.
 */
#include "runs/output_naming.h"

#include "pst/util/utf8_path.h"
#include "runs/local_time.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace runs {
namespace {

// '/' on Linux, '\\' on Windows, so that a printed path reads as the system writes paths.
constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
// Runs of one second in one destination; past that something is wrong with the destination.
constexpr unsigned kMostOutputFolders = 1000;

// A name is taken when anything stands at the path, a dangling link included.
bool Taken(const std::string& path) {
    std::error_code ec;
    // Any answer but not_found counts as taken, also when the status could not be determined.
    return std::filesystem::symlink_status(pst::util::pathFromUtf8(path), ec).type() !=
           std::filesystem::file_type::not_found;
}

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The folder must already end with a separator. Folder "/out/", base "SingleFldSplit" and number
// "0" give "/out/SingleFldSplit0.pst"; the display name carries the same number and is upper-cased
// as a whole, its prefix included.
OutputName Named(const std::string& folder, const std::string& baseName, const std::string& number) {
    return {folder + baseName + number + ".pst", UpperCase("Tarnwell_" + baseName + number)};
}

}  // namespace

std::string TimeStamp(std::time_t when) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm local = LocalFields(when).value_or(std::tm{});
    // Hours 0 and 12 both show as 12, and hour 14 shows as 02 with PM.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[64];
    std::snprintf(text, sizeof text, "%s-%02d-%04d(%02d-%02d-%02d-%s)", kMonths[local.tm_mon],
                  local.tm_mday, local.tm_year + 1900, hour12, local.tm_min, local.tm_sec,
                  local.tm_hour < 12 ? "AM" : "PM");
    return text;
}

std::string OutputFolderPath(const std::string& destination, const std::string& folderPrefix,
                             std::time_t when) {
    std::string folder = destination;
    // A '/' at the end is accepted on Windows as well, so no second separator is added.
    if (folder.empty() || (folder.back() != kSeparator && folder.back() != '/')) folder += kSeparator;
    return folder + folderPrefix + TimeStamp(when) + kSeparator;
}

std::string CreateOutputFolder(const std::string& destination, const std::string& folderPrefix, std::time_t when) {
    const std::string first = OutputFolderPath(destination, folderPrefix, when);
    // Without its final separator the path can take a suffix on the folder's own name.
    const std::string base = first.substr(0, first.size() - 1);
    for (unsigned number = 1;; ++number) {
        const std::string folder = number == 1 ? base : base + "-" + std::to_string(number);
        // Made only when nothing stands at the name, a link included, which is never followed.
        std::error_code error;
        // Returns false without an error when a directory already stands there, and sets
        // file_exists for other things. Both lead to the next number; another error, or the 1000th
        // name being taken, ends the search.
        if (std::filesystem::create_directory(pst::util::pathFromUtf8(folder), error)) return folder + kSeparator;
        if ((error && error != std::errc::file_exists) || number == kMostOutputFolders)
            throw std::runtime_error("The output folder " + folder + kSeparator + " could not be created: " +
                                     (error ? error : std::make_error_code(std::errc::file_exists)).message() + ".");
    }
}

OutputName ChooseOutputName(const std::string& outputFolder, const std::string& baseName,
                            std::optional<unsigned> firstNumber) {
    if (!firstNumber) {
        const OutputName plain = Named(outputFolder, baseName, "");
        if (!Taken(plain.path)) return plain;
        firstNumber = 0;
    }
    // Counts in a wider type than firstNumber, so going up from the largest unsigned value does
    // not wrap to 0.
    for (unsigned long long number = *firstNumber;; ++number) {
        OutputName numbered = Named(outputFolder, baseName, std::to_string(number));
        if (!Taken(numbered.path)) return numbered;
    }
}

}  // namespace runs
