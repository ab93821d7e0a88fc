#pragma once
// A copy of aspose-source.pst whose items carry properties of types the format does not define,
// as some other writers store them: the contact with one such property kept in its property
// record (four bytes that name nothing) and one kept in the heap, and the recipients table of a
// sent mail with one such column kept in the row and one in the heap. Only the type codes change;
// each value keeps its stored bytes.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "pst/ltp/property_value.h"
#include "pst/ndb/types.h"
#include "support/damaged_copy.h"

namespace test_support {

struct RetypedProperty {
    pst::ndb::Nid message;
    bool recipient;  // a column of the message's recipients table (its first row), else a property
    pst::ltp::PropId id;
    pst::ltp::PropType type;          // the unknown type it has now
    std::vector<std::uint8_t> bytes;  // its value, as stored
};

class UnknownTypesCopy {
public:
    UnknownTypesCopy();

    const std::filesystem::path& path() const { return copy_.path(); }
    const std::vector<RetypedProperty>& retyped() const { return retyped_; }

private:
    test_support::DamagedCopy copy_;
    std::vector<RetypedProperty> retyped_;
};

}  // namespace test_support
