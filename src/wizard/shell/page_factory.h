#pragma once
// Pages of the other steps are created by their dialog id (wizard/shell/page_ids.h), so that a
// page can open the next one without depending on its code. The wizard's composition
// (wizard/composition.cpp) registers every page; tests may register their own.

#include <functional>
#include <memory>

namespace wizard {

class WizardPage;

using PageFactory = std::function<std::unique_ptr<WizardPage>(WizardPage* parentPage)>;

void RegisterPageFactory(int dialogId, PageFactory factory);
// A new page of that dialog id with the given parent; throws when none is registered.
std::unique_ptr<WizardPage> CreatePage(int dialogId, WizardPage* parentPage);

}  // namespace wizard
