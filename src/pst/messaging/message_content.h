#pragma once
// A whole message held in memory on its way into a store being written: its properties,
// recipients and attachments, each attachment with its properties and, for an embedded message,
// that message again. Named properties already carry the ids of the store it is written to.
// A message copied as it is stored names its source node instead; its properties then hold only
// what its folder's contents table and the item's own getters read. A message copied from a store
// of another format comes laid out already, as the node it becomes, with the same few properties.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "pst/ltp/property_value.h"
#include "pst/ndb/node_content.h"
#include "pst/ndb/node_database.h"

namespace pst::messaging {

using PropertyMap = std::map<ltp::PropId, ltp::PropertyValue>;

struct MessageContent;

struct AttachmentContent {
    PropertyMap properties;  // without the object reference of an embedded message
    std::shared_ptr<MessageContent> embedded;
};

struct MessageContent {
    PropertyMap properties;
    std::vector<PropertyMap> recipients;
    std::vector<AttachmentContent> attachments;
    std::optional<ndb::Node> stored;
    std::optional<ndb::NodeContent> built;

    // Whether the message is taken as a whole node: its properties then only describe it.
    bool laidOut() const { return stored || built; }
};

}  // namespace pst::messaging
