#pragma once
// Verifies every structure of a PST file, ANSI or Unicode, without changing it: the header,
// both B-trees page by page, every block the nodes reach, the allocation maps against what is in
// use, and the heaps, property contexts and table contexts the nodes hold. It reads the file as
// a hostile one: nothing it finds makes it crash, loop or allocate more than the file holds.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pst/check/problems.h"

namespace pst::check {

struct CheckOptions {
    std::size_t keepProblems = 1000;      // problems kept for the report; the rest are counted
    std::optional<std::string> password;  // when given, compared with the store's check value
};

struct CheckReport {
    std::vector<Problem> problems;  // the first keepProblems, in the order found
    std::size_t errors = 0;
    std::size_t warnings = 0;
    bool headerRead = false;  // false: the header was refused, nothing below it was checked
    bool unicode = true;
    std::size_t pages = 0;   // B-tree pages walked
    std::size_t blocks = 0;  // entries of the block B-tree
    std::size_t nodes = 0;   // entries of the node B-tree
    bool passwordWrong = false;  // a password was given and it is not the store's (no damage)

    bool sound() const { return errors == 0; }
    std::size_t total() const { return errors + warnings; }
};

// Throws pst::Error(Io) only when the file cannot be opened at all, and Unsupported for an
// offline store with 4 KiB pages; everything wrong inside a file is a problem of the report.
CheckReport checkFile(const std::filesystem::path& path, const CheckOptions& options = {});

}  // namespace pst::check
