/*
 * Ends fragment mode, clears the set-aside data, installs the new spectrum, and empties the fitted
 * spectrum and weights.
 */
#include "files/workspace_load.h"

#include <utility>

namespace quorv {

void replaceMeasuredSpectrum(Workspace& ws, MeasuredSpectrum spectrum)
{
    ws.setAside.clear();
    ws.fragmentMode = false;
    ws.fragmentLow = 0;
    ws.fragmentHigh = 0;
    ws.measured = std::move(spectrum);
    ws.fitted.clear();
    ws.weights.clear();
}

}  // namespace quorv
