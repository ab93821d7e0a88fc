#pragma once
// The distinct senders met so far, in the order they were first met. Two pairs of sender name
// and sender address are the same when both texts are equal ignoring the case of the letters
// A to Z (nothing else is folded); a pair keeps the letters of the first item that gave it.

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace runs {

struct SenderPair {
    std::string name;
    std::string address;
};

class SenderPairs {
public:
    // Adds the pair unless an equal one is listed; true when it was added.
    bool Add(const std::string& name, const std::string& address);
    const std::vector<SenderPair>& pairs() const { return m_pairs; }
    std::size_t size() const { return m_pairs.size(); }

private:
    std::vector<SenderPair> m_pairs;
    std::set<std::pair<std::string, std::string>> m_foldedPairs;
};

}  // namespace runs
