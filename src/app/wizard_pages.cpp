// The pages the wizard opens by dialog id. A developer adding a page adds one line here:
//   RegisterPageFactory(164, [](WizardPage* parent) { return std::make_unique<CTreePageDlg>(parent); });
#include "app/page_factory.h"
#include "runs/pages/run_pages.h"
#include "selection/selection_pages.h"

void RegisterWizardPages() {
    RegisterSelectionPages();
    RegisterRunPages();
}
