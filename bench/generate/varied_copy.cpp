#include "generate/varied_copy.h"

#include "pst/messaging/item_copy.h"
#include "store/pst_item.h"
#include "store/source_names.h"
#include "store/written_items.h"

namespace bench {

std::uint64_t copyVaried(const store::Item& source, store::Item& target, const Variation& variation) {
    const auto* sourceItem = dynamic_cast<const store::PstItem*>(&source);
    auto* targetItem = dynamic_cast<store::WrittenItem*>(&target);
    if (!sourceItem || !targetItem) {
        source.CopyItemTo(target);
        return 0;
    }
    const pst::messaging::Message& message = sourceItem->message();
    std::uint64_t size = 0;
    // Always read whole: the variation changes what the item holds.
    targetItem->Receive([&](pst::messaging::StoreWriter& writer, bool) {
        auto content = pst::messaging::readMessageContent(
            message, *store::SourceNames(message.node().database()), writer.names());
        size = applyVariation(content, variation);
        return content;
    });
    return size;
}

}  // namespace bench
