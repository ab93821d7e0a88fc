#pragma once
// The folders `--folder PATH` names, as `senders` and `split` take them: paths in the form `info`
// prints (folder_paths.h), compared without regard to case; every folder when none is given.

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/source_session.h"

namespace cli {

// The store's own paths of the folders named, as the run library selects folders by them; the
// top folder's when none is named. A path the source does not have is a UsageError. When a path
// also selects folders it does not name (a name holding a backslash makes two folders share one
// store path), standard error says which.
std::vector<std::string> SelectedFolders(const SourceSession& source, const std::vector<std::string>& givenPaths,
                                         std::ostream& err);

}  // namespace cli
