#pragma once
// The command line's opening step: a store session with the source PST open read-only, asking
// for the password on the terminal when the file needs one and none was given. The session is
// closed however the sub-command ends.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/contract.h"
#include "store/store_error.h"

namespace cli {

class SourceSession {
public:
    // Throws CommandError with the engine's description when the source cannot be opened.
    SourceSession(const std::string& path, const std::optional<std::string>& passwordFile,
                  std::ostream& err);
    // A protected source opens with the first of `passwords` that fits it; the terminal asks only
    // when none was given.
    SourceSession(const std::string& path, const std::vector<std::string>& passwords, std::ostream& err);
    ~SourceSession();
    SourceSession(const SourceSession&) = delete;
    SourceSession& operator=(const SourceSession&) = delete;

    store::Session& session() const { return *session_; }
    std::shared_ptr<store::Store> mainStore() const;
    // The password that opened the source (from the file or the terminal); empty when none.
    const std::string& password() const { return password_; }

private:
    std::unique_ptr<store::Session> session_;
    std::string password_;
};

// "description (0x8004011D)": what the engine said, with its code for scripts and reports.
std::string Describe(const store::StoreError& error);

}  // namespace cli
