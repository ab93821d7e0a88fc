/*
 * Decides whether an item repeats one already taken in its folder, by looking up fingerprints in
 * sets shared by the tests of all folders. Each test carries its folder number into every key, so
 * the same message in two folders is taken once in each. An item is remembered only when it is
 * taken, so the first of several equal items wins.
 */
#include "runs/duplicate_items.h"

#include <functional>
#include <string>
#include <string_view>

#include "store/store_error.h"

namespace runs {
namespace {

// Two unrelated 64-bit hashes of the same bytes: FNV-1a and the standard library's.
class Fingerprint {
public:
    explicit Fingerprint(std::uint64_t folder) : m_folder(folder) {}

    // Adds a field; its length goes in too, so that fields cannot run into each other.
    Fingerprint& Add(std::string_view field) {
        // Without the length, "ab" then "c" would feed the same bytes as "a" then "bc"; with it
        // they are "2:ab1:c" and "1:a2:bc".
        Mix(std::to_string(field.size()) + ":");
        Mix(field);
        return *this;
    }

    std::array<std::uint64_t, 3> Key() const { return {m_folder, m_fnv, m_std}; }

private:
    void Mix(std::string_view bytes) {
        for (const unsigned char byte : bytes) m_fnv = (m_fnv ^ byte) * 0x100000001B3ULL;
        m_std = m_std * 0x9E3779B97F4A7C15ULL + std::hash<std::string_view>{}(bytes);
    }

    std::uint64_t m_folder;
    std::uint64_t m_fnv = 0xCBF29CE484222325ULL;
    std::uint64_t m_std = 0;
};

std::string DeliveryText(const store::Item& item) {
    try {
        return std::to_string(item.ItemPrimaryDate());
    } catch (const store::StoreError&) {
        // A date that cannot be read still yields a field, and the word cannot equal a number's
        // digits.
        return "none";
    }
}

}  // namespace

ItemFilter DuplicateItems::In(std::size_t folder) {
    return [this, folder](const store::Item& item) { return Test(folder, item); };
}

Verdict DuplicateItems::Test(std::size_t folder, const store::Item& item) {
    const std::string id = item.InternetMessageId();
    const auto content = Fingerprint(folder)
                             .Add(item.MessageClass())
                             .Add(item.ItemSubject())
                             .Add(item.SenderName())
                             .Add(item.SenderEmailAddress())
                             .Add(DeliveryText(item))
                             .Add(item.ItemBody())
                             .Key();
    if (id.empty()) {
        if (m_contents.count(content) != 0) return Verdict{LeftOut::kDuplicate};
        m_contentsWithoutId.insert(content);
    } else {
        const auto idKey = Fingerprint(folder).Add(id).Key();
        // Content is compared only with kept items that lack an id, so two items with different
        // ids stay apart even when all else is equal.
        if (m_ids.count(idKey) != 0 || m_contentsWithoutId.count(content) != 0) return Verdict{LeftOut::kDuplicate};
        m_ids.insert(idKey);
    }
    m_contents.insert(content);
    return kTaken;
}

}  // namespace runs
