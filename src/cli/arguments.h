#pragma once
// The arguments of one sub-command: positional arguments, options that each take a value
// ("--folder PATH" or "--folder=PATH"), some of which may be given more than once, and flags
// that take none ("--dry-run"). As GNU programs take them: "--" ends the options, "-h" or
// "--help" asks for the usage, and a lone "-" is a positional (standard input, where a command
// reads one).

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// A command line that does not fit the sub-command's usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "-h" or "--help" among the options: the sub-command prints its usage instead of running.
struct HelpAsked {};

struct OptionRules {
    std::set<std::string> single;    // at most once
    std::set<std::string> repeated;  // any number of times
    std::set<std::string> flags = {};  // no value, at most once
};

class Arguments {
public:
    // Parses everything after the sub-command's name; throws UsageError or HelpAsked.
    Arguments(const std::vector<std::string>& args, const OptionRules& rules);

    const std::vector<std::string>& positionals() const { return positionals_; }
    std::optional<std::string> value(const std::string& option) const;
    std::vector<std::string> values(const std::string& option) const;  // in the order given
    bool flag(const std::string& name) const { return flags_.count(name) != 0; }

private:
    void AddOption(const std::string& name, const std::string& value, const OptionRules& rules);

    std::vector<std::string> positionals_;
    std::multimap<std::string, std::string> options_;
    std::set<std::string> flags_;
};

}  // namespace cli
