#pragma once
// The contract over a store the session is writing: folders and items live in the store writer
// until the session closes and writes them out.

#include <memory>

#include "pst/messaging/store_writer.h"
#include "store/contract.h"

namespace store {

using WriterPtr = std::shared_ptr<pst::messaging::StoreWriter>;

class WrittenStore : public Store {
public:
    explicit WrittenStore(WriterPtr writer) : writer_(std::move(writer)) {}
    int StoreKindCode() const override;
    std::shared_ptr<Folder> TopFolder() const override;
    std::optional<std::uint64_t> ClosedSizeBound() const override;
    void LimitFileSize(const std::optional<std::uint64_t>& bytes) override;

private:
    WriterPtr writer_;
};

class WrittenFolder : public Folder {
public:
    WrittenFolder(WriterPtr writer, pst::ndb::Nid nid, std::string path);

    std::shared_ptr<Folders> SubFolders() const override;
    std::shared_ptr<Items> FolderItems() const override;
    std::string FolderPath() const override { return path_; }
    std::string FolderName() const override;
    std::string DefaultMessageClass() const override;
    void DeleteFolder() override;

    pst::ndb::Nid nid() const { return nid_; }

private:
    WriterPtr writer_;
    pst::ndb::Nid nid_;
    std::string path_;
};

class WrittenFolders : public Folders {
public:
    WrittenFolders(WriterPtr writer, pst::ndb::Nid parent, std::string parentPath);

    std::uint32_t Count() const override;
    std::shared_ptr<Folder> At(std::uint32_t position) const override;
    std::shared_ptr<Folder> At(const std::string& name) const override;
    std::shared_ptr<Folder> AddFolder(const std::string& name,
                                      const std::optional<std::string>& folderClass) override;
    std::shared_ptr<Folder> AddFolderBesideNamesake(const std::string& name,
                                                    const std::optional<std::string>& folderClass) override;

private:
    WriterPtr writer_;
    pst::ndb::Nid parent_;
    std::string parentPath_;
};

// A writer whose session closed can no longer be changed or read.
const WriterPtr& OpenWriter(const WriterPtr& writer);

}  // namespace store
