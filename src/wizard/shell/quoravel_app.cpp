/*
 * Holds the one application object and runs the wizard up to its exit code. Services and store
 * sessions come from an installed override when there is one, otherwise from the default.
 * RunWizard creates the QApplication first, then sets style and icon, then checks for another
 * instance, and only after that has the first page built.
 */
#include "wizard/shell/quoravel_app.h"

#include "wizard/shell/app_title.h"
#include "wizard/shell/qt_services.h"
#include "wizard/shell/resource_images.h"
#include "wizard/shell/services.h"
#include "wizard/shell/single_instance.h"
#include "wizard/shell/style.h"
#include "wizard/shell/wizard_page.h"

#include <QApplication>

namespace wizard {

#ifndef QUORAVEL_HOMEPAGE
#define QUORAVEL_HOMEPAGE ""
#endif

CQuoravelProjApp& theApp() {
    static CQuoravelProjApp app;
    return app;
}

CQuoravelProjApp::CQuoravelProjApp()
    : m_strHomepage(QUORAVEL_HOMEPAGE), m_desktopServices(std::make_unique<QtServices>()) {}

CQuoravelProjApp::~CQuoravelProjApp() = default;

// An installed object is not owned here, so its installer must keep it alive until it is replaced
// or cleared with nullptr.
Services& CQuoravelProjApp::services() {
    return m_services != nullptr ? *m_services : *m_desktopServices;
}

void CQuoravelProjApp::SetServices(Services* services) { m_services = services; }

std::unique_ptr<store::Session> CQuoravelProjApp::CreateSession() const {
    return m_sessionFactory ? m_sessionFactory() : store::CreateSession();
}

void CQuoravelProjApp::SetSessionFactory(SessionFactory factory) {
    m_sessionFactory = std::move(factory);
}

int CQuoravelProjApp::RunWizard(int argc, char** argv, const FirstPageFactory& createFirstPage) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    // Pages hide each other as the wizard moves on; only Close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyQuoravelStyle(application);
    QApplication::setWindowIcon(ResourceIcon(128));

    SingleInstance instance;
    // A refused start returns 0 before the page factory runs.
    if (!EnsureSingleInstance(instance, services())) return 0;

    // The first page lives until the program ends; deleting it deletes the whole page chain.
    std::unique_ptr<WizardPage> firstPage = createFirstPage();
    firstPage->show();
    const int exitCode = application.exec();
    // Widgets must be destroyed while the QApplication still exists.
    firstPage.reset();
    return exitCode;
}

}  // namespace wizard
