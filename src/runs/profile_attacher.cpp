/*
 * Attach drives everything: the first output with a profile chosen triggers LogOn, which leaves
 * behind either an open session or a failure text. That text then decides for each later output
 * whether a store is attached or the failure is reported.
 */
#include "runs/profile_attacher.h"

#include "store/store_error.h"

namespace runs {

ProfileAttacher::~ProfileAttacher() {
    if (!m_session) return;
    try {
        m_session->CloseSession();
    } catch (const store::StoreError&) {
        // Nothing was written through this session; there is nothing to lose.
    }
}

void ProfileAttacher::LogOn() {
    const auto& password = m_run.request.output.password;
    try {
        // The session is stored before the profile is opened, so if OpenProfile throws, the
        // destructor still closes it.
        m_session = NewSession(m_run);
        m_session->OpenProfile(*m_run.request.profileName,
                               password.empty() ? std::nullopt : std::optional<std::string>(password));
    } catch (const store::StoreError& error) {
        m_logOnFailure = error.description();
    } catch (const EarlyStop& error) {
        m_logOnFailure = error.what();
    }
}

void ProfileAttacher::Attach(const OutputName& output) {
    const auto& profile = m_run.request.profileName;
    if (!profile || profile->empty()) return;
    // A failed log-on is not retried: its text stays set, so with three outputs the same reason is
    // reported three times.
    if (!m_session && m_logOnFailure.empty()) LogOn();
    auto& failures = m_run.report.profileNotAttached;
    if (!m_logOnFailure.empty()) return failures.Add(output.path + ": " + m_logOnFailure);
    const auto& options = m_run.request.output;
    try {
        const auto stores = m_session->StoreList();
        if (options.password.empty())
            stores->AttachPstFile(output.path, options.formatCode, output.displayName);
        else
            stores->AttachPstFileWithPassword(output.path, options.formatCode, output.displayName,
                                              options.password);
    } catch (const store::StoreError& error) {
        failures.Add(output.path + ": " + error.description());
    }
}

}  // namespace runs
