#pragma once
// `quoravel merge OUT.pst SOURCE... [--dedupe] [--password-file F]... [output options]`: every
// item of every source into one new PST file (runs/merge_run.h). A protected source opens with
// the first given password that fits it, or asks on the terminal when none was given. Prints
// OUT's path; the summary and whatever could not be copied go to standard error. Exit 0 when
// everything was copied, 1 when something failed (OUT is then written without it) or no OUT
// could be written at all, 2 on usage errors.

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

int RunMergeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
