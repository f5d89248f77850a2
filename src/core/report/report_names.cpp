/*
 * Derives the report's paths from its chosen path: every dot is removed from the last component,
 * and the picture folder, picture files and HTML references are built from the result.
 */
#include "report/report_names.h"

#include <algorithm>
#include <filesystem>

namespace quorv {
namespace {

constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// '/' is taken as a separator on every system, in addition to the preferred one.
bool isSeparator(char c) { return c == '/' || c == kSeparator; }

}  // namespace

ReportNames reportNames(const std::string& reportPath)
{
    const auto lastSeparator = std::find_if(reportPath.rbegin(), reportPath.rend(), isSeparator);
    // With no separator this is 0 and the whole path is the name. Example: "/data/run.v1.html"
    // gives the name "runv1html" and the picture folder "/data/runv1htmlFiles".
    const size_t nameStart = static_cast<size_t>(reportPath.rend() - lastSeparator);
    std::string baseName = reportPath.substr(nameStart);
    std::erase(baseName, '.');

    ReportNames names;
    names.basePath = reportPath.substr(0, nameStart) + baseName;
    names.baseName = baseName;
    names.pictureFolder = names.basePath + "Files";
    names.circuitFile = names.pictureFolder + kSeparator + "eec.jpg";
    names.spectrumFile = names.pictureFolder + kSeparator + "spectrum.jpg";
    names.circuitReference = baseName + "Files\\eec.jpg";
    names.spectrumReference = baseName + "Files\\spectrum.jpg";
    return names;
}

}  // namespace quorv
