/*
 * Collects the distinct senders of the selected folders and tells an observer of them as they are
 * found. Both entry points run their work through Guard, which turns an exception into a Failed
 * result. Enumerate resolves the paths against the source's tree, and Enumeration reads the items
 * one by one. They all fill the same result by reference, so what was gathered before a stop or a
 * failure is still in it.
 */
#include "runs/sender_enumeration.h"

#include "runs/session_closer.h"
#include "runs/source_tree.h"

#include <exception>
#include <stdexcept>

namespace runs {
namespace {

class Enumeration {
public:
    Enumeration(SenderEnumerationObserver& observer, EnumerationResult& result)
        : m_observer(observer), m_result(result) {}

    // False when stopped.
    bool VisitFolder(const SourceFolder& folder) {
        const auto items = folder.folder->FolderItems();
        const std::uint32_t count = items->Count();
        for (std::uint32_t number = 1; number <= count; ++number) {
            if (!m_observer.KeepRunning()) return false;
            VisitItem(*items, number, folder.path);
        }
        return true;
    }

private:
    void VisitItem(const store::Items& items, std::uint32_t number, const std::string& folderPath) {
        // Counted before the item is read: if item 5 of the first folder fails, the result says 5
        // visited while the observer last heard of 4.
        ++m_result.visited;
        const auto item = items.At(number);
        if (!item)
            throw std::runtime_error("Item " + std::to_string(number) + " of " + folderPath + " cannot be read");
        // The three texts are read before anything is recorded, so an item that fails halfway adds
        // no sender.
        const std::string name = item->SenderName();
        const std::string subject = item->ItemSubject();
        const std::string address = item->SenderEmailAddress();
        // Taken before Add, because a new pair goes to the end of the list: with 3 senders known,
        // it gets row 3. For a known pair the list does not grow and the row goes unused.
        const std::size_t row = m_result.senders.size();
        if (m_result.senders.Add(name, address)) m_observer.OnNewSender(row, m_result.senders.pairs()[row]);
        m_observer.OnItemVisited(m_result.visited, subject);
    }

    SenderEnumerationObserver& m_observer;
    EnumerationResult& m_result;
};

// Folders are found by their place in the tree, so that like-named siblings are two folders.
void Enumerate(const store::Session& session, const std::vector<std::string>& folderPaths,
               SenderEnumerationObserver& observer, EnumerationResult& result) {
    const auto top = session.StoreList()->MainStore()->TopFolder();
    const SourceTree tree = ReadSourceTree(*top);
    const FolderSelection selection = SelectFolders(tree, top->FolderPath(), folderPaths);
    Enumeration enumeration(observer, result);
    // The folders named before a path the source does not have are still visited.
    for (std::size_t k = 0; k < selection.selectedBeforeUnknown; ++k) {
        // The page of the observer is polled first, so a stop keeps the next folder from being
        // listed at all. The selection holds places in the tree's folder list, hence the double
        // index.
        if (!observer.KeepRunning() || !enumeration.VisitFolder(tree.folders[selection.folders[k]])) {
            result.end = EnumerationEnd::Stopped;
            return;
        }
    }
    // Reached when the folders before the unknown path were visited to their end; a stop among
    // them has already returned as Stopped.
    if (!selection.unknown.empty())
        throw std::runtime_error("The folder " + selection.unknown.front() + " is not in the source");
}

void OpenAndEnumerate(store::Session& session, const SenderSource& source,
                      SenderEnumerationObserver& observer, EnumerationResult& result) {
    // Set up before the source is opened, so the session is closed even when opening throws.
    SessionCloser closer(session);
    session.OpenPstFile(source.path, store::kOpenExisting, std::nullopt,
                        source.password.empty() ? std::nullopt : std::optional<std::string>(source.password),
                        std::nullopt);
    Enumerate(session, source.folderPaths, observer, result);
}

// The result starts out as Finished, so work that returns normally needs to set the end only for a
// stop. The result lives outside the try, which is why an exception does not lose the senders
// found so far.
template <class Work>
EnumerationResult Guard(Work&& work) {
    EnumerationResult result;
    try {
        work(result);
    } catch (const std::exception& error) {
        result.end = EnumerationEnd::Failed;
        result.failure = error.what();
    } catch (...) {
        result.end = EnumerationEnd::Failed;
        result.failure = "The store failed";
    }
    return result;
}

}  // namespace

EnumerationResult EnumerateSenders(const SessionFactory& createSession, const SenderSource& source,
                                   SenderEnumerationObserver& observer) {
    return Guard([&](EnumerationResult& result) {
        // Owned here, outside OpenAndEnumerate, so the session still exists when the closer in
        // that function runs.
        const std::unique_ptr<store::Session> session = createSession();
        if (!session) throw std::runtime_error("No store session could be created");
        OpenAndEnumerate(*session, source, observer, result);
    });
}

EnumerationResult EnumerateSendersInSession(const store::Session& session,
                                            const std::vector<std::string>& folderPaths,
                                            SenderEnumerationObserver& observer) {
    // No closer on this path, since the session belongs to the caller.
    return Guard([&](EnumerationResult& result) { Enumerate(session, folderPaths, observer, result); });
}

}  // namespace runs
