#pragma once
// The wizard put together: which page answers each page id, which dialog ends a run, and the page
// the wizard starts on. The one place that knows every step; main() hands the first page to the
// application object, and page tests register the real pages here as the wizard does.

#include "wizard/shell/wizard_page.h"

#include <memory>
#include <string>

namespace wizard {

// Registers the factory of every page that is opened by its id, and the completion step (once,
// before the first page).
void RegisterWizardPages();
// The main page, the root of the page chain, with `chosenSource` (a path as the system spells
// it; empty for none) shown as the chosen file.
std::unique_ptr<WizardPage> CreateFirstPage(const std::string& chosenSource);

}  // namespace wizard
