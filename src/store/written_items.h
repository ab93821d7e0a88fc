#pragma once
// The items of a folder in a store being written: the ones saved so far (read from their contents
// table rows) and new ones, which hold their whole message in memory until SaveItem writes it.

#include <functional>
#include <memory>

#include "pst/messaging/held_bytes.h"
#include "pst/messaging/message_content.h"
#include "pst/messaging/name_map_writer.h"
#include "store/summary_item.h"
#include "store/written_store.h"

namespace store {

class WrittenItems : public Items {
public:
    WrittenItems(WriterPtr writer, pst::ndb::Nid folder) : writer_(std::move(writer)), folder_(folder) {}

    std::uint32_t Count() const override;
    std::shared_ptr<Item> At(std::uint32_t position) const override;
    // A new item of the folder's default message class unless one is given: unsent and read,
    // as a new draft is, until a copy or the flags say otherwise.
    std::shared_ptr<Item> NewItem(const std::optional<std::string>& messageClass) override;

private:
    WriterPtr writer_;
    pst::ndb::Nid folder_;
};

class WrittenItem : public SummaryItem {
public:
    // A new item (saved: false) or a saved one, seen through its contents table row.
    WrittenItem(WriterPtr writer, pst::ndb::Nid folder, pst::messaging::MessageContent content,
                bool saved);

    using SummaryItem::ItemFlagA;
    using SummaryItem::ItemFlagB;
    void ItemFlagA(bool value) override;
    void ItemFlagB(bool value) override;
    void CopyItemTo(Item& target) const override;
    void SaveItem() override;

    // Replaces the whole message with what `read` gives for the store being written: the message
    // as it is stored when the store can take it so (`whole` false), or read whole with its named
    // properties given the store's ids. A stored message whose flags change is read again whole.
    using Reader = std::function<pst::messaging::MessageContent(pst::messaging::StoreWriter&, bool whole)>;
    void Receive(Reader read);

protected:
    pst::messaging::ItemSummary Summary() const override {
        return pst::messaging::ItemSummary(content_.properties);
    }
    std::uint64_t HeldBytes() const override { return pst::messaging::heldBytes(content_); }

private:
    void ChangeFlags(std::int32_t (*change)(std::int32_t flags, bool on), bool on);
    void RequireUnsaved(const std::string& what) const;

    WriterPtr writer_;
    pst::ndb::Nid folder_;
    pst::messaging::MessageContent content_;
    Reader read_;  // while a stored message may still have to be read whole
    bool saved_;
};

}  // namespace store
