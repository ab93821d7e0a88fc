/*
 * Gives access to one message through its node: the property context is read on construction, the
 * recipients and attachments tables anew on each call. The ids from attachmentIds() are the
 * subnode ids that attachment() takes.
 */
#include "pst/messaging/message.h"

#include "pst/error.h"
#include "pst/ltp/table_context.h"

namespace pst::messaging {

// pc_ reads node_, not the moved-from parameter, so node_ must stay declared before pc_.
Message::Message(ndb::Node node) : node_(std::move(node)), pc_(node_) {}

std::optional<std::string> Message::text(ltp::PropId id) const {
    const auto value = pc_.get(id);
    if (!value) return std::nullopt;
    return value->asString();
}

std::optional<std::int64_t> Message::integer(ltp::PropId id) const {
    const auto value = pc_.get(id);
    if (!value) return std::nullopt;
    return value->asInt64();
}

std::vector<Recipient> Message::recipients() const {
    const auto table = node_.subnode(kNidRecipientTable);
    if (!table) return {};
    const ltp::TableContext tc(*table);
    // Sized up front, so a row without cells still gives a recipient and positions match the
    // table's rows.
    std::vector<Recipient> recipients(tc.rowCount());
    for (std::size_t row = 0; row < tc.rowCount(); ++row)
        for (const auto& column : tc.columns())
            if (auto cell = tc.cell(row, column.id))
                recipients[row].properties.emplace_back(column.id, std::move(*cell));
    return recipients;
}

std::vector<ndb::Nid> Message::attachmentIds() const {
    const auto table = node_.subnode(kNidAttachmentTable);
    if (!table) return {};
    const ltp::TableContext tc(*table);
    std::vector<ndb::Nid> ids;
    ids.reserve(tc.rowCount());
    // The row id is the NID of the attachment's own subnode.
    for (std::size_t row = 0; row < tc.rowCount(); ++row) ids.push_back(tc.rowId(row));
    return ids;
}

Attachment Message::attachment(ndb::Nid nid) const {
    auto node = node_.subnode(nid);
    // Also reached when the table lists a row whose subnode is absent.
    if (!node)
        throw Error(Status::NotFound, "Message " + std::to_string(this->nid()) +
                                          " has no attachment " + std::to_string(nid));
    return Attachment(std::move(*node));
}

}  // namespace pst::messaging
