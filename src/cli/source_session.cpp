#include "cli/source_session.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "cli/command_error.h"
#include "cli/password_file.h"
#include "cli/printable_text.h"
#include "cli/terminal.h"
#include "pst/util/utf8_path.h"
#include "store/store_error.h"

namespace cli {
namespace {

void Open(store::Session& session, const std::string& path,
          const std::optional<std::string>& password) {
    session.OpenPstFile(path, store::kOpenExisting, std::nullopt, password, std::nullopt);
}

std::optional<std::string> AskPassword(const std::string& path, std::ostream& err) {
    return ReadLineWithoutEcho(err, "Password for " + Printable(path) + ": ");
}

}  // namespace

std::string Describe(const store::StoreError& error) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", error.code());
    return Printable(error.description()) + " (" + code + ")";
}

namespace {

// A missing source is said before anything about its password file.
void ExistingSource(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(pst::util::pathFromUtf8(path), ec))
        throw CommandError("there is no file at " + (path.empty() ? "''" : Printable(path)));
}

std::vector<std::string> PasswordsFor(const std::string& path, const std::optional<std::string>& passwordFile) {
    ExistingSource(path);
    return passwordFile ? std::vector<std::string>{ReadPasswordFile(*passwordFile)} : std::vector<std::string>{};
}

}  // namespace

SourceSession::SourceSession(const std::string& path,
                             const std::optional<std::string>& passwordFile, std::ostream& err)
    : SourceSession(path, PasswordsFor(path, passwordFile), err) {}

SourceSession::SourceSession(const std::string& path, const std::vector<std::string>& passwords,
                             std::ostream& err) {
    ExistingSource(path);
    try {
        session_ = store::CreateSession();
        if (session_->MailClientVersion().empty())
            throw CommandError("the PST engine is not available");
        // The given passwords in turn; without any, none and then the one the terminal gives.
        std::optional<std::string> password;
        if (!passwords.empty()) password = passwords.front();
        for (std::size_t next = 1;; session_->CloseSession()) {
            try {
                Open(*session_, path, password);
                break;
            } catch (const store::StoreError& error) {
                if (error.code() != store::kPasswordNeededOrWrong) throw;
                if (next < passwords.size()) {
                    password = passwords[next++];
                } else if (passwords.empty() && !password && StdinIsTerminal()) {
                    password = AskPassword(path, err);
                    if (!password) throw;
                } else {
                    throw;
                }
            }
        }
        password_ = password.value_or(std::string());
    } catch (const store::StoreError& error) {
        throw CommandError(Describe(error));
    }
}

SourceSession::~SourceSession() {
    if (!session_) return;
    try {
        session_->CloseSession();
    } catch (const store::StoreError&) {
        // Closing a read-only session loses nothing; there is no one left to tell.
    }
}

std::shared_ptr<store::Store> SourceSession::mainStore() const {
    return session_->StoreList()->MainStore();
}

}  // namespace cli
