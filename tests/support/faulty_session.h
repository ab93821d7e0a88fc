/*
 * Forwards the store contract to a real engine session and throws a StoreError when the chosen
 * operation reaches its chosen call. The session and the wrappers it hands out share one
 * FaultPlan, so calls are counted across the whole session and not per object. Counting comes
 * before forwarding, so a call that is made to fail does not reach the engine. Wrappers are made
 * anew on access and hold just the inner object and the plan.
 */
#pragma once
// A store session that wraps the engine's own and fails the Nth call of one chosen operation
// ("OpenPstFile", "FindFolderByPath", "ItemAt", "NewItem", "CopyItemTo", "SaveItem",
// "CloseSession", "AddFolder") with an engine error; everything else goes to the engine. Every
// object reached through it is wrapped too, so a copy between two such sessions works as between
// two plain ones.

#include <functional>
#include <memory>
#include <string>

#include "store/contract.h"
#include "store/store_error.h"

namespace test_support {

// The shared, changing state of one fault. A test that keeps its own pointer to the plan can read
// the count afterwards, and sessions given the same plan add to the same count.
struct FaultPlan {
    // Compared as exact text with the names passed to Count; a name that no wrapper passes means
    // that nothing is counted and nothing fails.
    std::string operation;
    int failOn = 0;  // 1: the first call fails; 0: nothing fails
    std::uint32_t code = 0x80040602;  // the engine's "the system refused a read or a write"
    // Calls of the chosen operation so far, the failed one included; other operations do not
    // change it.
    int calls = 0;
    // Told of each call of the operation (its number, from 1) before it goes on, on the caller's
    // thread: a test can hold a worker there.
    std::function<void(int call)> watch = {};

    void Count(const std::string& name) {
        if (name != operation) return;
        // The watcher runs before the count goes up, so during call 3 it is told 3 while calls
        // still reads 2. If it throws, the call is not counted.
        if (watch) watch(calls + 1);
        // The test is for equality, so one call fails and later ones pass: with failOn 2, call 1
        // goes on, call 2 throws and call 3 goes on. The count is at least 1 here, so failOn 0
        // matches nothing.
        if (++calls == failOn) throw store::StoreError(code, "Injected failure of " + name + ".");
    }
};

using Plan = std::shared_ptr<FaultPlan>;

// Copying and saving are counted; reading properties and setting the flags go straight to the
// engine's item.
class FaultyItem : public store::Item {
public:
    FaultyItem(std::shared_ptr<store::Item> inner, Plan plan) : m_inner(std::move(inner)), m_plan(std::move(plan)) {}
    std::string ItemSubject() const override { return m_inner->ItemSubject(); }
    std::string MessageClass() const override { return m_inner->MessageClass(); }
    std::string SenderEmailAddress() const override { return m_inner->SenderEmailAddress(); }
    std::string SenderName() const override { return m_inner->SenderName(); }
    store::FileTime ItemPrimaryDate() const override { return m_inner->ItemPrimaryDate(); }
    store::FileTime ItemFallbackDate() const override { return m_inner->ItemFallbackDate(); }
    std::int64_t ItemSize() const override { return m_inner->ItemSize(); }
    std::string InternetMessageId() const override { return m_inner->InternetMessageId(); }
    std::string ItemBody() const override { return m_inner->ItemBody(); }
    bool ItemFlagA() const override { return m_inner->ItemFlagA(); }
    void ItemFlagA(bool value) override { m_inner->ItemFlagA(value); }
    bool ItemFlagB() const override { return m_inner->ItemFlagB(); }
    void ItemFlagB(bool value) override { m_inner->ItemFlagB(value); }
    void CopyItemTo(store::Item& target) const override {
        // The call counts against the plan of the source item; the target's plan plays no part.
        m_plan->Count("CopyItemTo");
        // The target is unwrapped so that the engine is handed its own kind of item. A target from
        // a plain session is not a FaultyItem and is passed on as it is.
        auto* wrapped = dynamic_cast<FaultyItem*>(&target);
        m_inner->CopyItemTo(wrapped ? *wrapped->m_inner : target);
    }
    void SaveItem() override {
        // A failure here comes after the values were copied but before the engine saves, so the
        // inner item stays unsaved by this call.
        m_plan->Count("SaveItem");
        m_inner->SaveItem();
    }

private:
    std::shared_ptr<store::Item> m_inner;
    Plan m_plan;
};

// Hands out items that carry the same plan, so a fault set on copying or saving also applies to
// items reached from here.
class FaultyItems : public store::Items {
public:
    FaultyItems(std::shared_ptr<store::Items> inner, Plan plan) : m_inner(std::move(inner)), m_plan(std::move(plan)) {}
    std::uint32_t Count() const override { return m_inner->Count(); }
    std::shared_ptr<store::Item> At(std::uint32_t position) const override {
        // Counted as "ItemAt", which keeps it apart from the At lookups of folders; those are not
        // counted.
        m_plan->Count("ItemAt");
        return Wrap(m_inner->At(position));
    }
    std::shared_ptr<store::Item> NewItem(const std::optional<std::string>& messageClass) override {
        // The failure comes before the engine is asked, so no new item is made by the failed call.
        m_plan->Count("NewItem");
        return Wrap(m_inner->NewItem(messageClass));
    }

private:
    std::shared_ptr<store::Item> Wrap(std::shared_ptr<store::Item> item) const {
        // Null stays null. A wrapper around null would pass the caller's check and then fail on
        // first use.
        return item ? std::make_shared<FaultyItem>(std::move(item), m_plan) : nullptr;
    }
    std::shared_ptr<store::Items> m_inner;
    Plan m_plan;
};

// Declared ahead because the two classes need each other: FaultyFolders returns wrapped folders,
// and FaultyFolder, defined after it, returns FaultyFolders.
std::shared_ptr<store::Folder> WrapFolder(std::shared_ptr<store::Folder> folder, const Plan& plan);

// Adding a folder is the one counted operation here; lookups by position and by name are just
// wrapped.
class FaultyFolders : public store::Folders {
public:
    FaultyFolders(std::shared_ptr<store::Folders> inner, Plan plan) : m_inner(std::move(inner)), m_plan(std::move(plan)) {}
    std::uint32_t Count() const override { return m_inner->Count(); }
    std::shared_ptr<store::Folder> At(std::uint32_t position) const override { return WrapFolder(m_inner->At(position), m_plan); }
    std::shared_ptr<store::Folder> At(const std::string& name) const override { return WrapFolder(m_inner->At(name), m_plan); }
    std::shared_ptr<store::Folder> AddFolder(const std::string& name, const std::optional<std::string>& folderClass) override {
        // Throws before the engine adds anything, so the parent folder is unchanged by the failed
        // call.
        m_plan->Count("AddFolder");
        return WrapFolder(m_inner->AddFolder(name, folderClass), m_plan);
    }

private:
    std::shared_ptr<store::Folders> m_inner;
    Plan m_plan;
};

// Counts nothing itself, not even DeleteFolder, but passes the plan on to its subfolders and
// items. Each call builds a new wrapper, so two calls give different objects over the engine's;
// compare folders by path or name and not by pointer.
class FaultyFolder : public store::Folder {
public:
    FaultyFolder(std::shared_ptr<store::Folder> inner, Plan plan) : m_inner(std::move(inner)), m_plan(std::move(plan)) {}
    std::shared_ptr<store::Folders> SubFolders() const override {
        return std::make_shared<FaultyFolders>(m_inner->SubFolders(), m_plan);
    }
    std::shared_ptr<store::Items> FolderItems() const override {
        return std::make_shared<FaultyItems>(m_inner->FolderItems(), m_plan);
    }
    std::string FolderPath() const override { return m_inner->FolderPath(); }
    std::string FolderName() const override { return m_inner->FolderName(); }
    std::string DefaultMessageClass() const override { return m_inner->DefaultMessageClass(); }
    void DeleteFolder() override { m_inner->DeleteFolder(); }

private:
    std::shared_ptr<store::Folder> m_inner;
    Plan m_plan;
};

// Keeps null as null, so a folder that the engine reports as missing still looks missing to the
// caller. It is inline because the header may be included in more than one source file.
inline std::shared_ptr<store::Folder> WrapFolder(std::shared_ptr<store::Folder> folder, const Plan& plan) {
    return folder ? std::make_shared<FaultyFolder>(std::move(folder), plan) : nullptr;
}

// Carries the plan from the store to its top folder; the size limit and the size bound are the
// engine's own.
class FaultyStore : public store::Store {
public:
    FaultyStore(std::shared_ptr<store::Store> inner, Plan plan) : m_inner(std::move(inner)), m_plan(std::move(plan)) {}
    int StoreKindCode() const override { return m_inner->StoreKindCode(); }
    std::shared_ptr<store::Folder> TopFolder() const override { return WrapFolder(m_inner->TopFolder(), m_plan); }
    std::optional<std::uint64_t> ClosedSizeBound() const override { return m_inner->ClosedSizeBound(); }
    void LimitFileSize(const std::optional<std::uint64_t>& bytes) override { m_inner->LimitFileSize(bytes); }

private:
    std::shared_ptr<store::Store> m_inner;
    Plan m_plan;
};

// Attaching a store is not counted, so those calls fail only if the engine itself fails.
class FaultyStoreList : public store::StoreList {
public:
    FaultyStoreList(std::shared_ptr<store::StoreList> inner, Plan plan) : m_inner(std::move(inner)), m_plan(std::move(plan)) {}
    std::shared_ptr<store::Store> MainStore() const override {
        return std::make_shared<FaultyStore>(m_inner->MainStore(), m_plan);
    }
    void AttachPstFile(const std::string& path, int format, const std::string& displayName) override {
        m_inner->AttachPstFile(path, format, displayName);
    }
    void AttachPstFileWithPassword(const std::string& path, int format, const std::string& displayName,
                                   const std::string& password) override {
        m_inner->AttachPstFileWithPassword(path, format, displayName, password);
    }

private:
    std::shared_ptr<store::StoreList> m_inner;
    Plan m_plan;
};

// The root of the wrapped tree and sole owner of the engine's session. The plan must not be null,
// since the counted calls use it unchecked.
class FaultySession : public store::Session {
public:
    explicit FaultySession(Plan plan) : m_inner(store::CreateSession()), m_plan(std::move(plan)) {}
    std::string MailClientVersion() const override { return m_inner->MailClientVersion(); }
    void OpenPstFile(const std::string& path, int format, const std::optional<std::string>& displayName,
                     const std::optional<std::string>& password, const std::optional<int>& encryption) override {
        // A failed open leaves the inner session untouched, and SessionIsOpen goes on reporting
        // that session's real state.
        m_plan->Count("OpenPstFile");
        m_inner->OpenPstFile(path, format, displayName, password, encryption);
    }
    void CloseSession() override {
        // An injected failure leaves the engine's session unclosed by this call. With failOn 1, a
        // second CloseSession passes the count and reaches the engine.
        m_plan->Count("CloseSession");
        m_inner->CloseSession();
    }
    bool SessionIsOpen() const override { return m_inner->SessionIsOpen(); }
    void OpenProfile(const std::string& profileName, const std::optional<std::string>& password) override {
        m_inner->OpenProfile(profileName, password);
    }
    // Profiles are handed out unwrapped, so nothing done through them is counted.
    std::shared_ptr<store::ProfileList> ProfileList() const override { return m_inner->ProfileList(); }
    std::shared_ptr<store::StoreList> StoreList() const override {
        return std::make_shared<FaultyStoreList>(m_inner->StoreList(), m_plan);
    }
    std::shared_ptr<store::Folder> FindFolderByPath(const std::string& folderPath) const override {
        // An injected failure throws, while a null result from the engine comes back as null, so a
        // test can tell the two apart.
        m_plan->Count("FindFolderByPath");
        return WrapFolder(m_inner->FindFolderByPath(folderPath), m_plan);
    }

private:
    std::unique_ptr<store::Session> m_inner;
    Plan m_plan;
};

}  // namespace test_support
