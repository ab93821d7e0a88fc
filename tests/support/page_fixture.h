#pragma once
// What the page tests share: a split job filled from a real sample by the engine and the
// folder walk, as the main page fills it, and a plain page standing in for pages of other
// folders (the size page 174, the destination page 175).

#include "wizard/shell/page_factory.h"
#include "wizard/shell/page_ids.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/wizard_page.h"
#include "wizard/source/info_page.h"
#include "wizard/composition.h"
#include "runs/folder_walk.h"
#include "support/samples.h"

#include <string>

namespace test_support {

// The folder path of a folder entry: without its message class and its item count.
inline std::string FolderPathOf(std::string entry) {
    entry.erase(entry.rfind('\\'));
    if (const auto bracket = entry.rfind('['); bracket != std::string::npos) entry.erase(bracket);
    return entry;
}

// Fills the split job as the main page does for the store at `path`, every folder selected.
inline void LoadSourceAt(const std::string& path) {
    wizard::SplitJob& job = wizard::theApp().m_job;
    job = wizard::SplitJob{};
    job.m_strSourcePath = path;
    auto session = store::CreateSession();
    session->OpenPstFile(job.m_strSourcePath, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    const runs::FolderWalk walk = runs::WalkFolders(*session->StoreList()->MainStore()->TopFolder());
    session->CloseSession();
    job.m_arrFolderEntries = walk.entries;
    job.m_nTotalMails = static_cast<std::int32_t>(walk.totalItems);
    for (const auto& entry : walk.entries) job.m_arrSelectedFolders.push_back(FolderPathOf(entry));
}

// The same for the sample `sample`.
inline void LoadSource(const char* sample) { LoadSourceAt(SamplePath(sample)); }

class StandInPage : public wizard::WizardPage {
public:
    StandInPage(wizard::WizardPage* parentPage, int dialogId) : wizard::WizardPage(parentPage), dialog(dialogId) {}
    const int dialog;
};

// The real page of a dialog id, as the wizard builds it (the main page 102 and the information
// page 200 included), on whatever the split job holds. The wizard's pages must be registered
// (RegisterWizardPages()).
inline std::unique_ptr<wizard::WizardPage> CreateRealPage(int dialogId, wizard::WizardPage* parentPage) {
    if (dialogId == wizard::kMainPage) return wizard::CreateFirstPage({});
    if (dialogId == wizard::kInfoPage) return std::make_unique<wizard::COstrelSingleFileInfoDlg>(parentPage);
    return wizard::CreatePage(dialogId, parentPage);
}

inline void RegisterStandIn(int dialogId) {
    wizard::RegisterPageFactory(dialogId, [dialogId](wizard::WizardPage* parent) {
        return std::make_unique<StandInPage>(parent, dialogId);
    });
}

}  // namespace test_support
