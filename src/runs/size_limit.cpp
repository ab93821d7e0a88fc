/*
 * Checks the size entry field by field and answers with the first refusal, or with no message and
 * the limit in bytes. An unreadable number and one too large for 64 bits both become an empty
 * limit, which passes the smallest-size checks and is refused by the last one.
 */
#include "runs/size_limit.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <utility>

#include "pst/util/utf8_path.h"
#include "store/contract.h"

namespace runs {
namespace {

constexpr std::uint64_t kMegabyte = 1ULL << 20;
constexpr std::uint64_t kGigabyte = 1ULL << 30;
constexpr std::uint64_t kSmallestMegabytes = 5;

// None when the text is not a number or does not fit in 64 bits.
std::optional<std::uint64_t> Number(const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "12x" and "1.5" stop early and " 12" does not start, so none
    // of them counts as a number.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

SizeCheck Refused(std::string message) { return {std::move(message), 0}; }

}  // namespace

SizeCheck CheckSizeEntry(const SizeEntry& entry) {
    if (entry.sizeText.empty()) return Refused("Please enter file size to split selected PST file.");
    // With an error code, exists() answers false instead of throwing when the path cannot be
    // examined.
    std::error_code ec;
    if (entry.destination.empty() || !std::filesystem::exists(pst::util::pathFromUtf8(entry.destination), ec))
        return Refused("Please select valid destination path to save new PST files.");
    if (entry.applyPassword && entry.password.empty()) return Refused("Please enter password for new PST files.");

    // An empty or unreadable source size counts as 0, so a limit that gets as far as the last
    // check is refused there.
    const std::uint64_t sourceSize = entry.sourceSize.empty() ? 0 : Number(entry.sourceSize).value_or(0);
    std::optional<std::uint64_t> limit = Number(entry.sizeText);
    // A unit other than MB or GB leaves the number as bytes; "5" with MB becomes 5242880.
    if (entry.unit == "MB") {
        if (limit && *limit < kSmallestMegabytes) return Refused("Please enter size greater than or equal to 5 MB");
        // Compared by division before multiplying, because the product would wrap around to a
        // small limit: 17592186044415 MB is the largest that fits.
        if (limit && *limit > std::numeric_limits<std::uint64_t>::max() / kMegabyte) limit.reset();
        if (limit) *limit *= kMegabyte;
    } else if (entry.unit == "GB") {
        if (limit && *limit > std::numeric_limits<std::uint64_t>::max() / kGigabyte) limit.reset();
        if (limit) *limit *= kGigabyte;
    }
    if (limit && *limit < store::kSmallestPstFile)
        return Refused("Please enter size greater than or equal to " + std::to_string(store::kSmallestPstFile) +
                       " bytes, the size of an empty PST file.");
    if (!limit || *limit > sourceSize) return Refused("Please select file size less than original PST file size.");
    return {std::nullopt, *limit};
}

}  // namespace runs
