/*
 * Converts weighting mode numbers into their command-line names and turns a --weighting value back
 * into its number.
 */
#include "fit_names.h"

#include "args.h"

namespace quorv::cli {

const char* weightingName(int mode)
{
    static const char* const kNames[] = {"none", "unweighted", "amplitude", "parametric", "customized"};
    // Index 0, "none", is also the fallback, so 0, 5 or -1 all give "none".
    return mode >= 1 && mode <= 4 ? kNames[mode] : kNames[0];
}

int weightingNumber(const std::string& text)
{
    // Only 1 to 3 are searched, so "customized" and "none" are rejected even though weightingName
    // can produce them.
    for (int mode = 1; mode <= 3; ++mode)
        if (text == weightingName(mode)) return mode;
    throw UsageError("--weighting must be unweighted, amplitude or parametric, not " + text);
}

}  // namespace quorv::cli
