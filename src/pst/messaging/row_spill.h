#pragma once
// Contents table rows waiting on disk while a store is written. Every message's row is needed
// only when its folder's table is written at close, so keeping them in memory would make a
// large copy's memory grow with its item count; a temporary file holds them instead, each row
// one byte string (id, type, length, value per cell), and memory keeps only where each row is.
// Other bookkeeping that grows with the items (the folders' message lists) waits there too.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "pst/messaging/message_content.h"
#include "pst/util/temporary_file.h"

namespace pst::messaging {

class RowSpill {
public:
    struct Ref {
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
    };

    RowSpill();
    Ref append(const PropertyMap& row);
    PropertyMap read(Ref ref) const;
    Ref appendBytes(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> readBytes(Ref ref) const;

private:
    util::TemporaryFile file_;
    std::uint64_t end_ = 0;
    mutable bool atEnd_ = true;  // appends need no seek while nothing was read in between
    mutable std::uint64_t readEnd_ = 0;  // where the last read ended
};

}  // namespace pst::messaging
