#pragma once
// The messages of one folder of a store being written, in the order they came: each one's NID,
// whether it is read, and where its contents row waits. All but the latest few hundred wait in
// the store's spill file, in chunks, so that a folder's list costs memory by the chunk, not by
// the message.

#include <cstdint>
#include <functional>
#include <vector>

#include "pst/messaging/row_spill.h"
#include "pst/ndb/types.h"

namespace pst::messaging {

struct MessageRecord {
    ndb::Nid nid = 0;
    bool read = false;
    RowSpill::Ref contentsRow;
};

class MessageList {
public:
    explicit MessageList(RowSpill& spill) : spill_(&spill) {}

    void add(const MessageRecord& record);
    std::size_t size() const { return size_; }
    std::size_t unreadCount() const { return unread_; }
    MessageRecord at(std::size_t position) const;  // throws std::out_of_range past the end
    void forEach(const std::function<void(const MessageRecord&)>& visit) const;

private:
    std::vector<MessageRecord> chunk(std::size_t index) const;

    RowSpill* spill_;
    std::vector<RowSpill::Ref> chunks_;  // full chunks, on disk
    std::vector<MessageRecord> latest_;  // the chunk being filled
    std::size_t size_ = 0;
    std::size_t unread_ = 0;
};

}  // namespace pst::messaging
