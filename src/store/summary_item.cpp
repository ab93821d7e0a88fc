#include "store/summary_item.h"

#include <functional>

#include "store/engine_errors.h"

namespace store {

using pst::messaging::ItemSummary;

template <class Rule>
auto SummaryItem::Shown(Rule rule) const {
    return Guarded([&] { return std::invoke(rule, Summary()); });
}

std::string SummaryItem::ItemSubject() const { return Shown(&ItemSummary::subject); }

std::string SummaryItem::MessageClass() const { return Shown(&ItemSummary::messageClass); }

std::string SummaryItem::SenderEmailAddress() const { return Shown(&ItemSummary::senderAddress); }

std::string SummaryItem::SenderName() const { return Shown(&ItemSummary::senderName); }

FileTime SummaryItem::ItemPrimaryDate() const { return Shown(&ItemSummary::primaryDate); }

FileTime SummaryItem::ItemFallbackDate() const { return Shown(&ItemSummary::fallbackDate); }

std::int64_t SummaryItem::ItemSize() const {
    return Guarded([&] {
        if (const auto size = Summary().storedSize()) return *size;
        return static_cast<std::int64_t>(HeldBytes());
    });
}

std::string SummaryItem::InternetMessageId() const { return Shown(&ItemSummary::internetMessageId); }

std::string SummaryItem::ItemBody() const { return Shown(&ItemSummary::body); }

bool SummaryItem::ItemFlagA() const { return Shown(&ItemSummary::isRead); }

bool SummaryItem::ItemFlagB() const { return Shown(&ItemSummary::isSent); }

}  // namespace store
