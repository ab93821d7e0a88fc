#pragma once
// The source's size in bytes as decimal digits, read straight from the file system, as the
// information page and `quoravel info` show it and the size checks read it; empty when the path
// is no regular file or cannot be opened for reading.

#include <string>

namespace runs {

std::string SourceSizeText(const std::string& path);

}  // namespace runs
