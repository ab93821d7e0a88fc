/*
 * Ties the dialog id of each page to a lambda that builds it for a given parent and hands over
 * ownership as a unique_ptr.
 */
#include "runs/pages/run_pages.h"

#include "app/page_factory.h"
#include "runs/pages/destination_page.h"
#include "runs/pages/size_page.h"

void RegisterRunPages() {
    RegisterPageFactory(COstrelSplitPSTBySizeDlg::kDialogId,
                        [](WizardPage* parent) { return std::make_unique<COstrelSplitPSTBySizeDlg>(parent); });
    RegisterPageFactory(COstrelPSTSplitDesPathDlg::kDialogId,
                        [](WizardPage* parent) { return std::make_unique<COstrelPSTSplitDesPathDlg>(parent); });
}
