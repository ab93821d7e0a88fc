#pragma once
// The application object: owns the split job for the whole life of the process, and the few
// things every page shares: the services (message boxes, pickers, desktop), the way store
// sessions are created and the product's web page setting. It knows no page: the wizard's
// composition (wizard/composition.h) hands it the first page.

#include "store/contract.h"
#include "wizard/shell/split_job.h"

#include <functional>
#include <memory>
#include <string>

namespace wizard {

class Services;
class WizardPage;

class CQuoravelProjApp {
public:
    using SessionFactory = std::function<std::unique_ptr<store::Session>()>;
    using FirstPageFactory = std::function<std::unique_ptr<WizardPage>()>;

    CQuoravelProjApp();
    ~CQuoravelProjApp();

    // Starts the wizard on the page that `createFirstPage` builds and returns the process exit
    // code when the program ends.
    int RunWizard(int argc, char** argv, const FirstPageFactory& createFirstPage);

    // The services every page goes through. Tests install their own; nullptr restores the
    // desktop's.
    Services& services();
    void SetServices(Services* services);

    // A new store session on the PST engine; fails with store::StoreError. Tests may install a
    // factory that injects a fault; an empty factory restores the engine's.
    std::unique_ptr<store::Session> CreateSession() const;
    void SetSessionFactory(SessionFactory factory);

    // The product's web page (a build setting); empty opens nothing.
    std::string m_strHomepage;

    SplitJob m_job;

private:
    std::unique_ptr<Services> m_desktopServices;
    Services* m_services = nullptr;
    SessionFactory m_sessionFactory;
};

// The one application object.
CQuoravelProjApp& theApp();

}  // namespace wizard
