#include "cli/source_session.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "cli/command_error.h"
#include "cli/password_file.h"
#include "cli/printable_text.h"
#include "cli/terminal.h"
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

SourceSession::SourceSession(const std::string& path,
                             const std::optional<std::string>& passwordFile, std::ostream& err) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec))
        throw CommandError("there is no file at " + (path.empty() ? "''" : Printable(path)));
    std::optional<std::string> password;
    if (passwordFile) password = ReadPasswordFile(*passwordFile);
    try {
        session_ = store::CreateSession();
        if (session_->MailClientVersion().empty())
            throw CommandError("the PST engine is not available");
        try {
            Open(*session_, path, password);
        } catch (const store::StoreError& error) {
            if (error.code() != store::kPasswordNeededOrWrong || password || !StdinIsTerminal())
                throw;
            password = AskPassword(path, err);
            if (!password) throw;
            session_->CloseSession();
            Open(*session_, path, password);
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
