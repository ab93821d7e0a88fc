#pragma once
// A private copy of a sample store in a scratch folder, with ways to damage it on purpose:
// raw bytes, the header (CRCs made right again or not) and single blocks (re-encoded, trailer
// made right again, so that only the structure inside is wrong).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pst/ndb/node_database.h"
#include "pst/ndb/types.h"
#include "support/scratch_folder.h"

namespace test_support {

class DamagedCopy {
public:
    explicit DamagedCopy(const std::string& sample);

    const std::filesystem::path& path() const { return path_; }

    std::vector<std::uint8_t> readAt(std::uint64_t offset, std::size_t length) const;
    void writeAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes);
    void truncate(std::uint64_t size);

    // Changes the header, then writes CRCs that fit the change.
    void editHeader(const std::function<void(std::vector<std::uint8_t>&)>& edit);

    // Changes the decoded data of one block (its size stays), then re-encodes it and writes a
    void editBlock(pst::ndb::Bid bid, const std::function<void(std::vector<std::uint8_t>&)>& edit);

    // Swaps the rows of the first two records (by key) of a table's row index, whose heap is its
    // first block, so that each names the other's row (Unicode files: four-byte rows). With
    // `repeat`, the second record names the first one's row instead.
    void swapRowIndexRecords(const pst::ndb::Node& table, bool repeat = false);

    // Replaces the text `from` with `to` (the same length) in every data block, as the store
    // stores text (UTF-16 or 8-bit): renames a folder in place, in its own properties and in its
    // parent's hierarchy table.
    void replaceText(const std::string& from, const std::string& to);

    // Re-encodes every data block with another block encoding and records it in the header.
    void reencode(std::uint8_t cryptMethod);

private:
    ScratchFolder folder_;
    std::filesystem::path path_;
};

}  // namespace test_support
