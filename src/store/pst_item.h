#pragma once
// An item of the contract over one message of an open store.

#include "pst/messaging/held_bytes.h"
#include "pst/messaging/message.h"
#include "store/summary_item.h"

namespace store {

class PstItem : public SummaryItem {
public:
    explicit PstItem(pst::messaging::Message message);

    using SummaryItem::ItemFlagA;
    using SummaryItem::ItemFlagB;
    void ItemFlagA(bool value) override;
    void ItemFlagB(bool value) override;
    void CopyItemTo(Item& target) const override;
    void SaveItem() override;

    const pst::messaging::Message& message() const { return message_; }

protected:
    pst::messaging::ItemSummary Summary() const override { return message_.summary(); }
    std::uint64_t HeldBytes() const override { return pst::messaging::heldBytes(message_.node()); }

private:
    pst::messaging::Message message_;
};

}  // namespace store
