#pragma once

#include "workspace/impedance_data.h"
#include "workspace/workspace.h"

namespace quorv {

// The workspace side of a successful load ("Open Data File", "Import...", the
// command line), called only once the file has been read without error, so a
// file that fails leaves the workspace as it was. Fragmentary analysis ends (its
// set-aside spectrum is replaced too), the fitted spectrum is emptied and the
// customized point weights, which belonged to the old points, are dropped (a
// point without a weight counts with weight 1).
void replaceMeasuredSpectrum(Workspace& ws, MeasuredSpectrum spectrum);

}  // namespace quorv
