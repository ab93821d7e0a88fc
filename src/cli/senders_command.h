#pragma once
// `quoravel senders SOURCE [--password-file F] [--folder PATH]...`: one "name<TAB>address" line
// per distinct sender of the items directly in the given folders (every folder when none is
// given), in the order the senders were first met; names and addresses printable (a tab inside
// one is %09, see printable_text.h).

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

int RunSenders(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
