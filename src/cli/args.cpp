/*
 * Parses a command line in one left-to-right pass into value options, flags and positional
 * arguments, and rejects an undeclared option as soon as it is met.
 */
#include "args.h"

#include <cctype>

#include "text/split.h"

namespace quorv::cli {

Args::Args(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
           const std::set<std::string>& flags)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" and texts such as "-5" or "-.5" count as positional, so negative numbers and
        // the standard-stream name are not mistaken for options.
        if (a.size() > 1 && a[0] == '-' &&
            !(a.size() > 1 && (std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.'))) {
            if (valueOptions.count(a)) {
                if (i + 1 >= args.size()) throw UsageError("option " + a + " needs a value");
                // The next argument is consumed as the value whatever it looks like; a repeated
                // option keeps its last value.
                values_[a] = args[++i];
            } else if (flags.count(a)) {
                flags_.insert(a);
            } else {
                throw UsageError("unknown option " + a);
            }
        } else {
            positional_.push_back(a);
        }
    }
}

std::optional<std::string> Args::value(const std::string& name) const
{
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Args::valueOr(const std::string& name, const std::string& fallback) const
{
    auto v = value(name);
    return v ? *v : fallback;
}

std::vector<std::string> splitList(const std::string& text)
{
    if (text.empty()) return {};
    return splitAt(text, ',');
}

}  // namespace quorv::cli
