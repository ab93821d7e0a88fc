#pragma once
// The source information page (dialog 200): the source's name, kind, size and item total,
// read from the split job when the page is built. Next opens the folder tree page (dialog 164).
// Controls: 1113 group, 1026 name link, 1102 type, 1103 size, 1104 total, 1020 Next, 1022 Back.

#include "wizard/shell/wizard_page.h"

#include <memory>

namespace wizard {

class COstrelSingleFileInfoDlg : public WizardPage {
    Q_OBJECT
public:
    explicit COstrelSingleFileInfoDlg(WizardPage* parentPage);
    ~COstrelSingleFileInfoDlg() override;

    void OnNext();
    WizardPage* treePage() const { return m_pTreePage.get(); }

private:
    void ShowSplitJob();

    std::unique_ptr<WizardPage> m_pTreePage;  // page slot
};

}  // namespace wizard
