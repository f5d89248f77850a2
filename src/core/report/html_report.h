#pragma once

#include <string>
#include <vector>

#include "report/raster_image.h"
#include "report/report_names.h"
#include "workspace/workspace.h"

namespace quorv {

inline constexpr const char* kReportCreatedMessage = "HTML REPORT CREATED";
inline constexpr const char* kReportFailedMessage = "Could not create HTML report";
inline constexpr const char* kFolderFailedMessage = "Could not create a new directory";

// The tick boxes of the report dialog, each adding one section; all start cleared.
struct ReportOptions {
    bool fileName = false;              // "File Name"
    bool circuitPicture = false;        // "Equivalent Circuit"
    bool spectrumPicture = false;       // "Impedance Spectrum"
    bool parameters = false;            // "Parameters"
    bool statistics = false;            // "Statistics of the Model"
    bool algorithm = false;             // "Algorithm"
    bool iterations = false;            // "Number of Iterations"
    bool optimisationFunction = false;  // "Optimisation Function"
};

// What the report shows that the workspace does not hold: the data file last
// chosen in "Open Data File", the statistics box (lines 0 ... 6; a missing line
// reads as empty) and the two pictures, which are needed only when ticked.
struct ReportSources {
    std::string dataFile;
    std::vector<std::string> statisticsLines;
    RgbImage circuit;
    RgbImage spectrum;
};

// The report's HTML text, one item per line, lines ending in CR LF. Texts taken
// from the workspace or the sources are HTML-escaped (characters beyond ASCII as
// numeric references, which any page encoding reads alike).
std::string reportHtml(const Workspace& ws, const ReportOptions& options, const ReportSources& sources,
                       const ReportNames& names);

// "Create HTML Report" after the save dialog: creates the picture folder when a
// picture is ticked, writes the ticked pictures as JPEG files into it and then the
// HTML file; each file is replaced only once it is complete. Any failure raises
// quorv::Error whose text starts with kReportFailedMessage, and no report file is
// left in place of an existing one.
void createReport(const std::string& reportPath, const Workspace& ws, const ReportOptions& options,
                  const ReportSources& sources);

}  // namespace quorv
