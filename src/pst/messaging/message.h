#pragma once
// One message: its property context, its recipients table (subnode 0x692) and its attachments
// table (subnode 0x671) with one attachment PC per row in a subnode of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pst/ltp/property_context.h"
#include "pst/messaging/attachment.h"
#include "pst/messaging/item_summary.h"
#include "pst/messaging/recipient.h"
#include "pst/ndb/node_database.h"

namespace pst::messaging {

inline constexpr ndb::Nid kNidRecipientTable = 0x692;
inline constexpr ndb::Nid kNidAttachmentTable = 0x671;

class Message {
public:
    explicit Message(ndb::Node node);  // reads its PC; throws pst::Error when damaged

    ndb::Nid nid() const { return node_.nid(); }
    const ndb::Node& node() const { return node_; }
    const ltp::PropertyContext& properties() const { return pc_; }

    std::optional<std::string> text(ltp::PropId id) const;
    std::optional<std::int64_t> integer(ltp::PropId id) const;  // 16, 32, 64-bit and times

    ItemSummary summary() const { return ItemSummary(pc_); }
    std::string subject() const { return summary().subject(); }

    std::vector<Recipient> recipients() const;     // empty when the table is absent
    std::vector<ndb::Nid> attachmentIds() const;  // attachments table row order
    Attachment attachment(ndb::Nid nid) const;    // throws pst::Error(NotFound) when absent

private:
    ndb::Node node_;
    ltp::PropertyContext pc_;
};

}  // namespace pst::messaging
