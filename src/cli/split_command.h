#pragma once
// `quoravel split SOURCE --dest DIR --mode size|date|sender|single|separate|year|month ...`: the
// wizard's split runs without a window. Prints "Output folder: " and the folder, then each
// output's full path; progress goes to standard error. With --dry-run it prints what the split
// would write instead (dry_run.h). Exit 0 only when everything selected was copied, 1 when
// something failed or the run was stopped (with a summary on standard error), 2 on usage errors.

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

int RunSplitCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
