#pragma once
// The main page (dialog 102): choose the source PST and open it.
//
// Next runs the opening step: check the path, read the size, open the source on the store
// engine (asking for a password when it is protected), read profiles, store kind and the
// folder walk, and only when all of that worked write the split job and open the information
// page. While the step works, m_nBusy turns Next, Select file and Close away.
// Controls: 1112 group, 1018 path box, 1025 Select file, 1022 Next, 1110 wait text; the
// chrome of WizardPage (1008 Help, 2 Close, 1023 minimise, 1016 title-bar close).

#include "store/contract.h"
#include "wizard/shell/wizard_page.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wizard {

class COstrelSingleFileInfoDlg;
struct SourceFacts;

class CQuoravelProjDlg : public WizardPage {
    Q_OBJECT
public:
    CQuoravelProjDlg();
    ~CQuoravelProjDlg() override;

    // Shows `path` chosen, as Select file would; nothing is opened until Next.
    void ChooseSource(const QString& path);
    void OnSelectFile();
    void OnNext();

    COstrelSingleFileInfoDlg* infoPage() const { return m_pInfoPage.get(); }
    bool isBusy() const { return m_nBusy != 0; }

protected:
    bool BusyRefusesClose() override;

private:
    bool RefuseWhileBusy();
    // Opens the source in the session, through the password prompt when needed. Shows what
    // went wrong and returns nullopt when it cannot; otherwise the password ("" when none).
    std::optional<std::string> OpenSource(store::Session& session, const std::string& path);
    std::optional<std::string> AskPasswordAndReopen(store::Session& session, const std::string& path);
    void WriteSplitJob(const std::string& path, const std::string& size,
                       const std::string& password, const SourceFacts& facts);

    std::int32_t m_nBusy = 0;
    std::vector<std::string> m_arrFolderList;
    std::int32_t m_nMailCount = 0;
    std::unique_ptr<COstrelSingleFileInfoDlg> m_pInfoPage;  // page slot
};

}  // namespace wizard
