#pragma once
// An item of the contract whose getters show what the messaging layer's item summary makes of its
// properties. The store's two kinds of item differ only in where those properties are held.

#include "pst/messaging/item_summary.h"
#include "store/contract.h"

namespace store {

class SummaryItem : public Item {
public:
    std::string ItemSubject() const override;
    std::string MessageClass() const override;
    std::string SenderEmailAddress() const override;
    std::string SenderName() const override;
    FileTime ItemPrimaryDate() const override;
    FileTime ItemFallbackDate() const override;
    // PidTagMessageSize; an item without it gives the bytes it takes, never an error.
    std::int64_t ItemSize() const override;
    std::string InternetMessageId() const override;
    std::string ItemBody() const override;
    bool ItemFlagA() const override;
    bool ItemFlagB() const override;
    using Item::ItemFlagA;
    using Item::ItemFlagB;

protected:
    // The item's properties as they are now.
    virtual pst::messaging::ItemSummary Summary() const = 0;
    // The bytes the item takes, for an item that does not give its size.
    virtual std::uint64_t HeldBytes() const = 0;

private:
    template <class Rule>
    auto Shown(Rule rule) const;
};

}  // namespace store
