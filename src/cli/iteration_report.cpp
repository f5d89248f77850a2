/*
 * Turns an algorithm's iteration report into JSON object members: the counts after "=" become
 * "iterations" (and, for two counts, also "sweeps" and "newton_steps"), and the report text always
 * follows as a JSON string.
 */
#include "iteration_report.h"

#include <optional>
#include <vector>

#include "text/json_text.h"
#include "text/number_parse.h"
#include "text/split.h"

namespace quorv::cli {
namespace {

// The counts after the "=" of the report, split at "+"; none when a part is not an
// integer.
std::vector<long long> reportedCounts(std::string_view report)
{
    // With no "=" there are no counts, so the caller writes null for "iterations".
    const std::size_t equals = report.find('=');
    if (equals == std::string_view::npos) return {};
    std::vector<long long> counts;
    for (const std::string& part : splitAt(report.substr(equals + 1), '+')) {
        const std::optional<int> count = parseInteger(part);  // leading blanks allowed
        if (!count) return {};
        counts.push_back(*count);
    }
    return counts;
}

}  // namespace

std::string iterationMembers(std::string_view report)
{
    if (report.empty()) return "\"iterations\": null, \"iteration_report\": null";
    const std::vector<long long> counts = reportedCounts(report);
    std::string members = "\"iterations\": ";
    if (counts.size() == 1) {
        members += std::to_string(counts[0]);
    } else if (counts.size() == 2) {
        // Two counts are sweeps plus Newton steps: " = 25+1" splits into 25 and 1, giving 26, 25
        // and 1.
        members += std::to_string(counts[0] + counts[1]) + ", \"sweeps\": " + std::to_string(counts[0]) +
                   ", \"newton_steps\": " + std::to_string(counts[1]);
    } else {
        members += "null";
    }
    return members + ", \"iteration_report\": " + jsonString(report);
}

}  // namespace quorv::cli
