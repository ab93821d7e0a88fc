#pragma once
// `quoravel info SOURCE [--password-file F]`: what the information page shows, then every folder
// entry of the split job, one per line, its path as `--folder` takes it (folder_paths.h).

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
