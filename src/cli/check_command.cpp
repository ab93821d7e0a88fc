#include "cli/check_command.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/command_error.h"
#include "cli/counted.h"
#include "cli/password_file.h"
#include "cli/printable_text.h"
#include "cli/source_session.h"
#include "pst/check/file_check.h"
#include "pst/util/utf8_path.h"
#include "store/store_error.h"

namespace cli {
namespace {

constexpr std::size_t kProblemsShown = 1000;

void PrintReport(const std::string& path, const pst::check::CheckReport& report, std::ostream& out) {
    for (const auto& problem : report.problems) {
        out << (problem.severity == pst::check::Severity::Error ? "error: " : "warning: ") << Printable(problem.text) << '\n';
    }
    if (report.total() > report.problems.size()) {
        out << "... and " << Counted(report.total() - report.problems.size(), "more problem") << '\n';
    }
    out << Printable(path) << ": " << (report.sound() ? "sound" : "damaged") << " (";
    if (report.headerRead) {
        out << (report.unicode ? "Unicode" : "ANSI") << ", " << Counted(report.pages, "B-tree page") << ", "
            << Counted(report.blocks, "block") << ", " << Counted(report.nodes, "node") << "; ";
    }
    out << Counted(report.errors, "error") << ", " << Counted(report.warnings, "warning") << ")\n";
}

}  // namespace

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& /*err*/) {
    const Arguments arguments(args, {{"--password-file"}, {}});
    if (arguments.positionals().size() != 1) throw UsageError("check takes one FILE");
    const auto& path = arguments.positionals().front();

    pst::check::CheckOptions options;
    options.keepProblems = kProblemsShown;
    if (const auto passwordFile = arguments.value("--password-file")) options.password = ReadPasswordFile(*passwordFile);
    try {
        const auto report = pst::check::checkFile(pst::util::pathFromUtf8(path), options);
        if (report.passwordWrong)
            throw CommandError(Describe(store::StoreError(pst::Status::PasswordNeeded, store::kWrongPasswordText)));
        PrintReport(path, report, out);
        return report.sound() ? 0 : 1;
    } catch (const store::StoreError& error) {
        throw CommandError(Printable(error.what()));
    }
}

}  // namespace cli
