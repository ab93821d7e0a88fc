#include "support/unknown_types.h"

#include <algorithm>
#include <stdexcept>

#include "pst/ltp/property_context.h"
#include "pst/ltp/table_context.h"
#include "pst/messaging/message_store.h"

namespace test_support {
namespace {

using pst::ltp::PropId;
using pst::ltp::PropType;

constexpr pst::ndb::Nid kContact = 0x200284;  // in Contacts
constexpr pst::ndb::Nid kSentMail = 0x200044;  // in Sent Items, one recipient
constexpr pst::ndb::Nid kRecipientTable = 0x692;

std::vector<std::uint8_t> le16Pair(std::uint16_t first, std::uint16_t second) {
    return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first >> 8), static_cast<std::uint8_t>(second),
            static_cast<std::uint8_t>(second >> 8)};
}

// Gives the first match of `pattern` in the node's first block the type `to` at `typeAt`: a PC
// record is its id, then its type; a TC column descriptor its type, then its id.
void retype(test_support::DamagedCopy& copy, const pst::ndb::Node& node, const std::vector<std::uint8_t>& pattern,
            std::size_t typeAt, PropType to) {
    copy.editBlock(node.dataBlockIds().front(), [&](std::vector<std::uint8_t>& data) {
        const auto at = std::search(data.begin(), data.end(), pattern.begin(), pattern.end());
        if (at == data.end()) throw std::runtime_error("test fixture: a record to retype is not in its block");
        at[typeAt] = static_cast<std::uint8_t>(to);
        at[typeAt + 1] = static_cast<std::uint8_t>(to >> 8);
    });
}

}  // namespace

UnknownTypesCopy::UnknownTypesCopy() : copy_("aspose-source.pst") {
    struct Retype {
        pst::ndb::Nid message;
        bool recipient;
        PropId id;
        PropType from, to;
    };
    const Retype retypes[] = {
        {kContact, false, 0x3FF1, pst::ltp::kPtInt32, 0x0000},   // in the record: 0x409 names no subnode
        {kContact, false, 0x3A06, pst::ltp::kPtUnicode, 0x0042},  // in the heap
        {kSentMail, true, 0x5FFD, pst::ltp::kPtInt32, 0x0042},   // in the row: 1 names no subnode
        {kSentMail, true, 0x5FF6, pst::ltp::kPtUnicode, 0x0000},  // in the heap
    };
    for (const auto& r : retypes) {
        const auto store = pst::messaging::MessageStore::open(copy_.path());
        const auto message = store.message(r.message).node();
        if (r.recipient) {
            const auto table = *message.subnode(kRecipientTable);
            retyped_.push_back({r.message, true, r.id, r.to, pst::ltp::TableContext(table).cell(0, r.id)->bytes});
            retype(copy_, table, le16Pair(r.from, r.id), 0, r.to);
        } else {
            retyped_.push_back({r.message, false, r.id, r.to, pst::ltp::PropertyContext(message).get(r.id)->bytes});
            retype(copy_, message, le16Pair(r.id, r.from), 2, r.to);
        }
    }
}

}  // namespace test_support
