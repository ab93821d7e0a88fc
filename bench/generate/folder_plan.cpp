#include "generate/folder_plan.h"

namespace bench {
namespace {

const char* const kClients[] = {"Acme", "Borealis", "Contoso", "Deltaworks", "Evergreen",
                                "Fabrikam", "Globex", "Halcyon"};
const char* const kProjects[] = {"Migration", "Budget", "Hiring", "Audit", "Launch", "Support"};
const char* const kOtherKinds[][3] = {{"IPM.Contact", "Contacts", "IPF.Contact"},
                                      {"IPM.DistList", "Contacts", "IPF.Contact"},
                                      {"IPM.Appointment", "Calendar", "IPF.Appointment"},
                                      {"IPM.Task", "Tasks", "IPF.Task"},
                                      {"IPM.StickyNote", "Notes", "IPF.StickyNote"},
                                      {"IPM.Activity", "Journal", "IPF.Journal"}};

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

FolderPlan::FolderPlan(store::Folder& topFolder) {
    // A long-kept inbox holds most of the mail (over half of all items), so a large store has
    // one folder of tens of thousands of items, where a folder's size tells.
    auto inbox = add(topFolder, "Inbox", "IPF.Note", 130);
    auto clients = add(*inbox, "Clients", "IPF.Note", 1);
    for (const char* client : kClients) {
        auto folder = add(*clients, client, "IPF.Note", 3);
        add(*folder, "Invoices", "IPF.Note", 1);
    }
    auto projects = add(*inbox, "Projects", "IPF.Note", 1);
    for (const char* project : kProjects) add(*projects, project, "IPF.Note", 2);
    add(topFolder, "Sent Items", "IPF.Note", 6);
    add(topFolder, "Drafts", "IPF.Note", 0.5);
    add(topFolder, "Newsletters", "IPF.Note", 3);
    add(topFolder, "Notifications", "IPF.Note", 2);
    auto archive = add(topFolder, "Archive", "IPF.Note", 1);
    for (int year = 2012; year <= 2025; ++year) add(*archive, std::to_string(year), "IPF.Note", 2);
    for (const auto& kind : kOtherKinds) {
        auto existing = topFolder.SubFolders()->At(std::string(kind[1]));
        other_.emplace_back(kind[0], existing ? existing : topFolder.SubFolders()->AddFolder(kind[1], kind[2]));
    }
    std::vector<double> weights;
    for (const auto& entry : mail_) weights.push_back(entry.weight);
    pick_ = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
}

std::shared_ptr<store::Folder> FolderPlan::add(store::Folder& parent, const std::string& name,
                                               const std::string& folderClass, double weight) {
    auto folder = parent.SubFolders()->AddFolder(name, folderClass);
    mail_.push_back({folder, weight});
    return folder;
}

store::Folder& FolderPlan::folderFor(const std::string& messageClass, std::mt19937_64& random) {
    for (const auto& [prefix, folder] : other_)
        if (startsWith(messageClass, prefix)) return *folder;
    return *mail_[pick_(random)].folder;
}

}  // namespace bench
