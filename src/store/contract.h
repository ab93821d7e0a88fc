#pragma once
// The store session contract: session -> store list -> store -> top folder -> folders, items.
//
// Collections count from 1. An argument that may be left out is a std::optional and left out is
// std::nullopt. Every failure is a StoreError. Text is UTF-8.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace store {

// A date as the PST holds it: 100-nanosecond intervals since 1601-01-01 00:00:00 UTC.
using FileTime = std::int64_t;

// Format codes of OpenPstFile and AttachPstFile.
enum FormatCode : int { kOpenExisting = 1, kCreateUnicode = 2, kCreateAnsi = 3 };
// Encryption codes of OpenPstFile: the PST header's block encoding.
enum EncryptionCode : int { kEncryptNone = 0, kEncryptCompressible = 1, kEncryptBest = 2 };
// StoreKindCode values.
enum StoreKind : int { kStoreAnsi = 1, kStoreUnicode = 2 };
// No PST file is smaller than this, an empty one included: its header area and one whole range
// of its allocation map (265 KiB).
inline constexpr std::uint64_t kSmallestPstFile = 271360;

class Item {
public:
    virtual ~Item() = default;
    virtual std::string ItemSubject() const = 0;
    virtual std::string MessageClass() const = 0;
    virtual std::string SenderEmailAddress() const = 0;
    virtual std::string SenderName() const = 0;
    virtual FileTime ItemPrimaryDate() const = 0;   // fails when the item has no delivery time
    virtual FileTime ItemFallbackDate() const = 0;  // submit time, else creation time
    virtual std::int64_t ItemSize() const = 0;
    virtual std::string InternetMessageId() const = 0;  // empty when the item has none
    // The body as stored, to tell items apart: the plain text, else the HTML, else the compressed
    // RTF; empty when the item has none.
    virtual std::string ItemBody() const = 0;
    virtual bool ItemFlagA() const = 0;  // read
    virtual void ItemFlagA(bool value) = 0;
    virtual bool ItemFlagB() const = 0;  // sent
    virtual void ItemFlagB(bool value) = 0;
    virtual void CopyItemTo(Item& target) const = 0;
    virtual void SaveItem() = 0;
};

class Items {
public:
    virtual ~Items() = default;
    virtual std::uint32_t Count() const = 0;
    virtual std::shared_ptr<Item> At(std::uint32_t position) const = 0;  // null when absent
    virtual std::shared_ptr<Item> NewItem(const std::optional<std::string>& messageClass) = 0;
};

class Folder;

class Folders {
public:
    virtual ~Folders() = default;
    virtual std::uint32_t Count() const = 0;
    virtual std::shared_ptr<Folder> At(std::uint32_t position) const = 0;  // null when absent
    // Name compared without regard to case; null when absent.
    virtual std::shared_ptr<Folder> At(const std::string& name) const = 0;
    virtual std::shared_ptr<Folder> AddFolder(const std::string& name,
                                              const std::optional<std::string>& folderClass) = 0;
    // As AddFolder, but beside a folder of the same name, as stores synchronised from a server
    // hold them: for copying a folder tree as it is. A store that cannot hold two folders of one
    // name refuses as AddFolder does.
    virtual std::shared_ptr<Folder> AddFolderBesideNamesake(const std::string& name,
                                                            const std::optional<std::string>& folderClass) {
        return AddFolder(name, folderClass);
    }
};

class Folder {
public:
    virtual ~Folder() = default;
    virtual std::shared_ptr<Folders> SubFolders() const = 0;
    virtual std::shared_ptr<Items> FolderItems() const = 0;
    virtual std::string FolderPath() const = 0;
    virtual std::string FolderName() const = 0;
    virtual std::string DefaultMessageClass() const = 0;
    virtual void DeleteFolder() = 0;
};

class Store {
public:
    virtual ~Store() = default;
    virtual int StoreKindCode() const = 0;
    // An offline store (OST): read like a PST, never written. Stores made here are PST files.
    virtual bool IsOfflineStore() const { return false; }
    virtual std::shared_ptr<Folder> TopFolder() const = 0;
    // For a store being written: at most the size its file will have once closed, as it stands.
    // None for a store that is only read.
    virtual std::optional<std::uint64_t> ClosedSizeBound() const { return std::nullopt; }
    // For a store being written: from now on an item whose copy could take the closed file past
    // `bytes` fails with kWouldPassSizeLimit and leaves nothing behind; none lifts the limit (the
    // format's own still holds). A store that is only read ignores it.
    virtual void LimitFileSize(const std::optional<std::uint64_t>& bytes) { static_cast<void>(bytes); }
};

class StoreList {
public:
    virtual ~StoreList() = default;
    virtual std::shared_ptr<Store> MainStore() const = 0;
    virtual void AttachPstFile(const std::string& path, int format,
                               const std::string& displayName) = 0;
    virtual void AttachPstFileWithPassword(const std::string& path, int format,
                                           const std::string& displayName,
                                           const std::string& password) = 0;
};

class ProfileList {
public:
    virtual ~ProfileList() = default;
    virtual std::uint32_t ProfileCount() const = 0;
    virtual std::string ProfileNameAt(std::uint32_t position) const = 0;
    virtual std::string PreferredProfile() const = 0;
};

class Session {
public:
    virtual ~Session() = default;
    // Engine name and version; empty means no usable store engine.
    virtual std::string MailClientVersion() const = 0;
    // Opens (format 1, read-only) or creates (2 Unicode, 3 ANSI) a PST: it becomes the main store.
    virtual void OpenPstFile(const std::string& path, int format,
                             const std::optional<std::string>& displayName,
                             const std::optional<std::string>& password,
                             const std::optional<int>& encryption) = 0;
    virtual void CloseSession() = 0;
    virtual bool SessionIsOpen() const = 0;
    virtual void OpenProfile(const std::string& profileName,
                             const std::optional<std::string>& password) = 0;
    virtual std::shared_ptr<store::ProfileList> ProfileList() const = 0;
    virtual std::shared_ptr<store::StoreList> StoreList() const = 0;
    virtual std::shared_ptr<Folder> FindFolderByPath(const std::string& folderPath) const = 0;
};

// Creates a session on the PST engine; a failure to start it is a StoreError.
std::unique_ptr<Session> CreateSession();

}  // namespace store
