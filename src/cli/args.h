#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/error.h"

namespace quorv::cli {

// A malformed command line; the command prints the text and exits with the usage code.
class UsageError : public Error {
public:
    using Error::Error;
};

// Options of the form --name VALUE, flags of the form --name, and positional
// arguments. "-o" is accepted as a short name where a command declares it.
class Args {
public:
    // valueOptions take a value; flags do not. Anything else starting with "-" is a usage error.
    Args(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
         const std::set<std::string>& flags);

    bool has(const std::string& name) const { return values_.count(name) || flags_.count(name); }
    std::optional<std::string> value(const std::string& name) const;
    std::string valueOr(const std::string& name, const std::string& fallback) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positional_;
};

// Splits "a,b,c" into its items (an empty text gives no items).
std::vector<std::string> splitList(const std::string& text);

}  // namespace quorv::cli
