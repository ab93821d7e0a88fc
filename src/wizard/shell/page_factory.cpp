/*
 * Maps dialog ids to the functions that build their pages; registering an id again replaces its
 * earlier factory.
 */
#include "wizard/shell/page_factory.h"

#include "wizard/shell/wizard_page.h"

#include <map>
#include <stdexcept>
#include <string>

namespace wizard {

namespace {
// Built on first use, so factories can be registered even during static initialisation.
std::map<int, PageFactory>& Factories() {
    static std::map<int, PageFactory> factories;
    return factories;
}
}  // namespace

void RegisterPageFactory(int dialogId, PageFactory factory) {
    Factories()[dialogId] = std::move(factory);
}

std::unique_ptr<WizardPage> CreatePage(int dialogId, WizardPage* parentPage) {
    const auto found = Factories().find(dialogId);
    // An empty factory counts as unregistered.
    if (found == Factories().end() || !found->second)
        throw std::runtime_error("no page registered for dialog " + std::to_string(dialogId));
    return found->second(parentPage);
}

}  // namespace wizard
