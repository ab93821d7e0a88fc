#pragma once
// A sample opened read-only through the store contract, as the wizard and the command line open
// a source; for the tests of the layers that link the store.

#include <memory>
#include <optional>
#include <string>

#include "store/contract.h"
#include "support/samples.h"

namespace test_support {

inline std::unique_ptr<store::Session> OpenSample(const std::string& name,
                                                  const std::optional<std::string>& password = {}) {
    auto session = store::CreateSession();
    session->OpenPstFile(SamplePath(name), store::kOpenExisting, std::nullopt, password, std::nullopt);
    return session;
}

}  // namespace test_support
