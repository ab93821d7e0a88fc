#include "store/written_store.h"

#include "pst/ndb/allocation_map.h"
#include "store/engine_errors.h"
#include "store/pst_folder.h"
#include "store/text_compare.h"
#include "store/written_items.h"

namespace store {

using pst::messaging::StoreWriter;

static_assert(kSmallestPstFile == pst::ndb::amapRangeStart(1), "an empty store ends with its first AMap range");

const WriterPtr& OpenWriter(const WriterPtr& writer) {
    if (writer->closed())
        throw StoreError(pst::Status::NotAvailable, "The new PST file was closed with its session.");
    return writer;
}

int WrittenStore::StoreKindCode() const { return writer_->unicode() ? kStoreUnicode : kStoreAnsi; }

std::shared_ptr<Folder> WrittenStore::TopFolder() const {
    OpenWriter(writer_);
    return std::make_shared<WrittenFolder>(writer_, StoreWriter::kTopFolder,
                                           "\\\\" + writer_->displayName());
}

std::optional<std::uint64_t> WrittenStore::ClosedSizeBound() const {
    return Guarded([&] { return OpenWriter(writer_)->closedSizeBound(); });
}

void WrittenStore::LimitFileSize(const std::optional<std::uint64_t>& bytes) {
    OpenWriter(writer_)->limitSize(bytes);
}

WrittenFolder::WrittenFolder(WriterPtr writer, pst::ndb::Nid nid, std::string path)
    : writer_(std::move(writer)), nid_(nid), path_(std::move(path)) {}

std::shared_ptr<Folders> WrittenFolder::SubFolders() const {
    return std::make_shared<WrittenFolders>(writer_, nid_, path_);
}

std::shared_ptr<Items> WrittenFolder::FolderItems() const {
    return std::make_shared<WrittenItems>(writer_, nid_);
}

std::string WrittenFolder::FolderName() const {
    return Guarded([&] { return OpenWriter(writer_)->folderName(nid_); });
}

std::string WrittenFolder::DefaultMessageClass() const {
    return Guarded([&] { return MessageClassOfContainer(OpenWriter(writer_)->containerClass(nid_)); });
}

void WrittenFolder::DeleteFolder() {
    Guarded([&] { OpenWriter(writer_)->deleteFolder(nid_); });
}

WrittenFolders::WrittenFolders(WriterPtr writer, pst::ndb::Nid parent, std::string parentPath)
    : writer_(std::move(writer)), parent_(parent), parentPath_(std::move(parentPath)) {}

std::uint32_t WrittenFolders::Count() const {
    return Guarded([&] {
        return static_cast<std::uint32_t>(OpenWriter(writer_)->subfolders(parent_).size());
    });
}

std::shared_ptr<Folder> WrittenFolders::At(std::uint32_t position) const {
    return Guarded([&]() -> std::shared_ptr<Folder> {
        const auto& children = OpenWriter(writer_)->subfolders(parent_);
        if (position < 1 || position > children.size()) return nullptr;
        const auto nid = children[position - 1];
        return std::make_shared<WrittenFolder>(writer_, nid,
                                               parentPath_ + '\\' + writer_->folderName(nid));
    });
}

std::shared_ptr<Folder> WrittenFolders::At(const std::string& name) const {
    return Guarded([&]() -> std::shared_ptr<Folder> {
        const auto& children = OpenWriter(writer_)->subfolders(parent_);
        for (std::uint32_t i = 0; i < children.size(); ++i)
            if (EqualIgnoringCase(writer_->folderName(children[i]), name)) return At(i + 1);
        return nullptr;
    });
}

std::shared_ptr<Folder> WrittenFolders::AddFolder(const std::string& name,
                                                  const std::optional<std::string>& folderClass) {
    return Guarded([&]() -> std::shared_ptr<Folder> {
        if (At(name))
            throw StoreError(pst::Status::Exists,
                             "A folder named \"" + name + "\" already exists in " + parentPath_ + ".");
        return AddFolderBesideNamesake(name, folderClass);
    });
}

std::shared_ptr<Folder> WrittenFolders::AddFolderBesideNamesake(const std::string& name,
                                                                const std::optional<std::string>& folderClass) {
    return Guarded([&]() -> std::shared_ptr<Folder> {
        if (name.empty())
            throw StoreError(pst::Status::InvalidArgument, "A folder needs a name.");
        const auto nid = OpenWriter(writer_)->addFolder(parent_, name, folderClass.value_or("IPF.Note"));
        return std::make_shared<WrittenFolder>(writer_, nid, parentPath_ + '\\' + name);
    });
}

}  // namespace store
