#include "cli/arguments.h"

#include "cli/printable_text.h"

namespace cli {

Arguments::Arguments(const std::vector<std::string>& args, const OptionRules& rules) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& arg = args[i];
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            positionals_.push_back(arg);
            continue;
        }
        if (rules.flags.count(arg) != 0) {
            if (!flags_.insert(arg).second) throw UsageError("option '" + arg + "' given twice");
            continue;
        }
        const bool single = rules.single.count(arg) != 0;
        if (!single && rules.repeated.count(arg) == 0) throw UsageError("unknown option '" + Printable(arg) + "'");
        if (i + 1 >= args.size()) throw UsageError("option '" + Printable(arg) + "' needs a value");
        if (single && options_.count(arg) != 0) throw UsageError("option '" + Printable(arg) + "' given twice");
        options_.emplace(arg, args[++i]);
    }
}

std::optional<std::string> Arguments::value(const std::string& option) const {
    const auto found = options_.find(option);
    if (found == options_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> Arguments::values(const std::string& option) const {
    std::vector<std::string> found;
    const auto [begin, end] = options_.equal_range(option);
    for (auto it = begin; it != end; ++it) found.push_back(it->second);
    return found;
}

}  // namespace cli
