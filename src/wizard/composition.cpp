// A developer adding a page that another step opens adds one line to RegisterWizardPages().
#include "wizard/composition.h"

#include "wizard/results/completion_dialog.h"
#include "wizard/run/destination_page.h"
#include "wizard/run/size_page.h"
#include "wizard/selection/date_range_page.h"
#include "wizard/selection/folder_tree_page.h"
#include "wizard/selection/sender_page.h"
#include "wizard/shell/completion_step.h"
#include "wizard/shell/page_factory.h"
#include "wizard/shell/page_ids.h"
#include "wizard/source/main_page.h"

#include <QFile>

namespace wizard {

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
    SetCompletionStep(ShowCompletionDialog);
}

std::unique_ptr<WizardPage> CreateFirstPage(const std::string& chosenSource) {
    auto page = std::make_unique<CQuoravelProjDlg>();
    if (!chosenSource.empty()) page->ChooseSource(QFile::decodeName(chosenSource.c_str()));
    return page;
}

}  // namespace wizard
