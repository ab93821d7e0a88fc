// A developer adding a page that another folder opens adds one line to RegisterWizardPages().
#include "wizard_composition.h"

#include "app/page_factory.h"
#include "app/page_ids.h"
#include "runs/pages/destination_page.h"
#include "runs/pages/size_page.h"
#include "selection/date_range_page.h"
#include "selection/folder_tree_page.h"
#include "selection/sender_page.h"
#include "source/main_page.h"

#include <QFile>

namespace {

template <class Page>
void RegisterPage(int pageId) {
    RegisterPageFactory(pageId, [](WizardPage* parentPage) { return std::make_unique<Page>(parentPage); });
}

}  // namespace

void RegisterWizardPages() {
    RegisterPage<COstrelPSTFileSplitOptionDlg>(kTreePage);
    RegisterPage<COstrelPSTSplitByDateRangeDlg>(kDatePage);
    RegisterPage<COstrelSplitPSTSenderMailIdDlg>(kSenderPage);
    RegisterPage<COstrelSplitPSTBySizeDlg>(kSizePage);
    RegisterPage<COstrelPSTSplitDesPathDlg>(kDestinationPage);
}

std::unique_ptr<WizardPage> CreateFirstPage(const std::string& chosenSource) {
    auto page = std::make_unique<CQuoravelProjDlg>();
    if (!chosenSource.empty()) page->ChooseSource(QFile::decodeName(chosenSource.c_str()));
    return page;
}
