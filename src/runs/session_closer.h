#pragma once
// Closes a store session however the scope is left. A failure to close is of no interest then:
// it is used for sessions that wrote nothing, or whose failure is already being reported.

#include "store/contract.h"

namespace runs {

class SessionCloser {
public:
    explicit SessionCloser(store::Session& session) : m_session(session) {}
    ~SessionCloser() {
        try {
            m_session.CloseSession();
        } catch (...) {
        }
    }
    SessionCloser(const SessionCloser&) = delete;
    SessionCloser& operator=(const SessionCloser&) = delete;

private:
    store::Session& m_session;
};

}  // namespace runs
