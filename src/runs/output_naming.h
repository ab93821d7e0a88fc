#pragma once
// Where a run's outputs go and what they are called: the time-stamped output folder under the
// destination, and the first free file name of a mode's base name with the store's display name
// beside it ("SingleFldSplit.pst", "Tarnwell_SINGLEFLDSPLIT"; numbered when the name is taken).

#include <ctime>
#include <optional>
#include <string>

namespace runs {

// "%b-%d-%Y(%I-%M-%S-%p)" of the local time, always with English month names and AM/PM,
// whatever locale the process runs in: "Mar-03-2026(02-05-09-PM)".
std::string TimeStamp(std::time_t when);

// The destination with a separator appended when it has none, then the prefix and the time
// stamp, then a separator: "/home/me/SeparateFldBased_Mar-03-2026(02-05-09-PM)/".
std::string OutputFolderPath(const std::string& destination, const std::string& folderPrefix,
                             std::time_t when);

// Creates a new output folder for a run: OutputFolderPath's, or when that name is taken (a run
// started in the same second, or anything someone else put there) the first free one of
// "...(02-05-09-PM)-2/", "-3/", ... A name that stands is never used or followed, so outputs land
// only in a folder this run made. Returns its path, ending with a separator; throws
// std::runtime_error saying why when no folder can be made.
std::string CreateOutputFolder(const std::string& destination, const std::string& folderPrefix, std::time_t when);

struct OutputName {
    std::string path;
    std::string displayName;
};

// The first name of `baseName` in `outputFolder` that no file or folder holds yet. Without a
// first number the plain name is tried first, then the numbers 0, 1, 2, ...; with one, the
// numbers from it upwards.
OutputName ChooseOutputName(const std::string& outputFolder, const std::string& baseName,
                            std::optional<unsigned> firstNumber = std::nullopt);

}  // namespace runs
