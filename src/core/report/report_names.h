#pragma once

#include <string>

namespace quorv {

// The names derived from the chosen report path P. The last component of P is the
// part after the last path separator.
struct ReportNames {
    std::string basePath;       // P with every "." removed from its last component
    std::string baseName;       // the last component of the base path
    std::string pictureFolder;  // the base path followed by "Files"
    std::string circuitFile;    // the picture folder, the system's separator, "eec.jpg"
    std::string spectrumFile;   // ... "spectrum.jpg"
    // The references written into the HTML: relative, with a backslash, which
    // browsers read as "/" in a file or web address.
    std::string circuitReference;   // base name + "Files\eec.jpg"
    std::string spectrumReference;  // base name + "Files\spectrum.jpg"
};

ReportNames reportNames(const std::string& reportPath);

}  // namespace quorv
