#include "cli/arguments.h"

#include "cli/printable_text.h"

namespace cli {
namespace {

bool IsOption(const std::string& arg) { return arg.size() >= 2 && arg.front() == '-'; }

}  // namespace

Arguments::Arguments(const std::vector<std::string>& args, const OptionRules& rules) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& arg = args[i];
        if (arg == "--") {
            positionals_.insert(positionals_.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            return;
        }
        if (!IsOption(arg)) {
            positionals_.push_back(arg);
            continue;
        }
        if (arg == "-h" || arg == "--help") throw HelpAsked{};
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (name == "--help") throw UsageError("option '--help' takes no value");
        if (rules.flags.count(name) != 0) {
            if (equals != std::string::npos) throw UsageError("option '" + Printable(name) + "' takes no value");
            if (!flags_.insert(name).second) throw UsageError("option '" + Printable(name) + "' given twice");
            continue;
        }
        if (name.compare(0, 2, "--") != 0 || (rules.single.count(name) == 0 && rules.repeated.count(name) == 0))
            throw UsageError("unknown option '" + Printable(name) + "'");
        if (equals != std::string::npos) {
            AddOption(name, arg.substr(equals + 1), rules);
        } else {
            if (i + 1 >= args.size()) throw UsageError("option '" + Printable(name) + "' needs a value");
            AddOption(name, args[++i], rules);
        }
    }
}

void Arguments::AddOption(const std::string& name, const std::string& value, const OptionRules& rules) {
    if (rules.single.count(name) != 0 && options_.count(name) != 0)
        throw UsageError("option '" + Printable(name) + "' given twice");
    options_.emplace(name, value);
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
