#include "runs/sender_pairs.h"

namespace runs {
namespace {

// Only A to Z: the comparison must not depend on the user's locale or on UTF-8 sequences.
std::string FoldAsciiUpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

bool SenderPairs::Add(const std::string& name, const std::string& address) {
    if (!m_foldedPairs.emplace(FoldAsciiUpperCase(name), FoldAsciiUpperCase(address)).second)
        return false;
    m_pairs.push_back({name, address});
    return true;
}

}  // namespace runs
