/*
 * Walks a message down through its subnodes and reads back each structure, ending with an
 * exception at the first that fails. checkNode() picks the check by node type, and checkSubnodes()
 * calls it again one level deeper.
 */
#include "pst/messaging/stored_message_check.h"

#include "pst/error.h"
#include "pst/ltp/property_context.h"
#include "pst/ltp/table_context.h"

namespace pst::messaging {
namespace {

using ndb::NidType;

// Attachments nest once per embedded message; the copy goes no deeper either.
constexpr int kMaxNesting = 64;

void checkTable(const ndb::Node& node) {
    const ltp::TableContext table(node);
    table.checkRowIndex();
    table.checkCells();
}

void checkNode(const ndb::Node& node, int nesting);

void checkSubnodes(const ndb::Node& node, int nesting) {
    if (node.subnodeBid() == 0) return;
    for (const ndb::Node& sub : node.subnodes()) checkNode(sub, nesting + 1);
}

void checkNode(const ndb::Node& node, int nesting) {
    // Attachments of the outer message are at level 1 and messages embedded in them at level 2;
    // level 64 still passes and 65 throws.
    if (nesting > kMaxNesting)
        throw Error(Status::Corrupt, "The file is damaged: the message nests more than " + std::to_string(kMaxNesting) + " deep");
    switch (ndb::nidType(node.nid())) {
        case NidType::NormalMessage:
        case NidType::AssocMessage:
        case NidType::Attachment:
            ltp::PropertyContext(node).checkValues();
            break;
        case NidType::RecipientTable:
        case NidType::AttachmentTable:
            checkTable(node);
            break;
        default:
            return;  // a value's own data: its blocks are checked as they are copied
    }
    checkSubnodes(node, nesting);
}

}  // namespace

void checkStoredMessage(const ndb::Node& message) { checkNode(message, 0); }

void checkStoredMessage(const Message& message) {
    message.properties().checkValues();
    // Starts at 0 as the other overload does, so both reach the same depth.
    checkSubnodes(message.node(), 0);
}

}  // namespace pst::messaging
