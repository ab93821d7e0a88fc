#pragma once
// The sender enumeration: opens the source in a session of its own, visits every item directly
// in each selected folder (folders in the given order, items 1 to the count) and reports each
// distinct sender pair once, in first-seen order. Plain C++, so that the sender page (on its
// worker thread) and the command line share it.
//
// It stops before the next folder or item once KeepRunning() answers false, and at the first
// failure of the store (the source cannot be opened, a folder path is not found, an item or one
// of its texts cannot be read); what was reported until then stands. The session it opened is
// closed on every way out.

#include "runs/sender_pairs.h"
#include "runs/session_factory.h"
#include "store/contract.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runs {

class SenderEnumerationObserver {
public:
    virtual ~SenderEnumerationObserver() = default;
    // Polled before each folder and before each item.
    virtual bool KeepRunning() = 0;
    // A sender not met before; `row` counts from 0 in the order senders were found.
    virtual void OnNewSender(std::size_t row, const SenderPair& sender) = 0;
    // After each item: how many items were visited so far, and the item's subject.
    virtual void OnItemVisited(std::uint32_t visited, const std::string& subject) = 0;
};

struct SenderSource {
    std::string path;
    std::string password;  // empty: the source needs none
    std::vector<std::string> folderPaths;
};

enum class EnumerationEnd {
    Finished,   // every item of every selected folder was visited
    Stopped,    // KeepRunning() answered false
    Failed,     // the store failed; `failure` says what
};

struct EnumerationResult {
    EnumerationEnd end = EnumerationEnd::Finished;
    std::string failure;
    std::uint32_t visited = 0;
    SenderPairs senders;
};

EnumerationResult EnumerateSenders(const SessionFactory& createSession, const SenderSource& source,
                                   SenderEnumerationObserver& observer);

// The same in a session that already holds the source open; the caller keeps and closes it.
EnumerationResult EnumerateSendersInSession(const store::Session& session,
                                            const std::vector<std::string>& folderPaths,
                                            SenderEnumerationObserver& observer);

}  // namespace runs
