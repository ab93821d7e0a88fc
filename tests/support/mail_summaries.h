#pragma once
// What independent readers see of a store's mail, in one shape: pst-extractor (Node.js) and
// libpff read a PST or an OST, and `info`'s folder entries are put in the same shape. Lines are
// "FOLDER<TAB>path below the top folder<TAB>item count" and "ITEM<TAB>folder path<TAB>class<TAB>
// subject<TAB>sender address<TAB>delivery time (Unix seconds)<TAB>attachment count", with
// backslashes doubled (see tests/store/pst_extractor_items.js). Needs the test executable's
// QUORAVEL_EXTRACTOR_ITEMS, QUORAVEL_NODE_MODULES and QUORAVEL_PYPFF_ITEMS.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_tool.h"

namespace test_support {

// Why pst-extractor cannot judge here, or nothing when it can.
inline std::optional<std::string> ExtractorMissing() {
    if (RunTool("node --version").exitCode != 0) return "Node.js is not installed";
    if (!std::filesystem::exists(std::filesystem::path(QUORAVEL_NODE_MODULES) / "pst-extractor"))
        return "pst-extractor is not installed in " QUORAVEL_NODE_MODULES " (scripts/install-deps.sh installs it)";
    return std::nullopt;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines that start with `kind` ("FOLDER" or "ITEM"), sorted: readers list in their own orders.
inline std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& kind) {
    std::vector<std::string> kept;
    for (const auto& line : lines)
        if (line.rfind(kind + "\t", 0) == 0) kept.push_back(line);
    std::sort(kept.begin(), kept.end());
    return kept;
}

// With `details`, the BODY, RECIPIENT and ATTACHMENT lines too.
inline ToolResult ExtractorSummary(const std::string& store, bool details = false) {
    return RunTool("node " + Quoted(QUORAVEL_EXTRACTOR_ITEMS) + " " + Quoted(QUORAVEL_NODE_MODULES) + " " +
                   Quoted(store) + (details ? " --details" : ""));
}

inline ToolResult PypffSummary(const std::string& store) {
    return RunTool("/usr/bin/python3 " + Quoted(QUORAVEL_PYPFF_ITEMS) + " --summary " + Quoted(store));
}

// `info`'s folder entries ("\\Store\Inbox[8]\IPM.Note") as FOLDER lines.
inline std::vector<std::string> InfoFolderLines(const std::string& infoOutput) {
    std::vector<std::string> lines;
    for (const auto& entry : Lines(infoOutput)) {
        if (entry.rfind("\\\\", 0) != 0) continue;
        std::string path = entry.substr(entry.find('\\', 2), entry.rfind('\\') - entry.find('\\', 2));
        std::string count = "0";
        if (!path.empty() && path.back() == ']') {
            const auto open = path.rfind('[');
            count = path.substr(open + 1, path.size() - open - 2);
            path.erase(open);
        }
        std::string escaped;
        for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        lines.push_back("FOLDER\t" + escaped + "\t" + count);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace test_support
